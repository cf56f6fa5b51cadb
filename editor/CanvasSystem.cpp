/*
 * Keeps a program-wide list of live canvases and draws each canvas's elements as ImGui windows.
 * Construction adds the canvas to the list and destruction removes it, so the static queries see
 * only the canvases alive at that moment. DrawCanvas places pinned or fixed-size windows from
 * their fractions and offsets, then writes back the fractions of windows the user moved or
 * resized. The hit tests read the same fields, so they follow what was last drawn. Lookups by name
 * act on the first match.
 */
#include "editor/CanvasSystem.h"

#include "kv/app/Input.h"

#include <imgui.h>

#include <algorithm>

namespace Engine {

namespace {

constexpr std::uint64_t kLeftButton = 1; // MK_LBUTTON

// Built on first call, so the list exists before any canvas registers, whatever the order of
// static initialisation.
std::vector<CanvasSystem*>& LiveCanvases()
{
    static std::vector<CanvasSystem*> canvases;
    return canvases;
}

// With no ImGui context every fraction counts as zero, and an element measures only its pixel
// offsets.
ImVec2 DisplaySize()
{
    return ImGui::GetCurrentContext() != nullptr ? ImGui::GetIO().DisplaySize : ImVec2(0.0f, 0.0f);
}

} // namespace

CanvasSystem::CanvasSystem(void* owner_) : owner(owner_)
{
    LiveCanvases().push_back(this);
}

CanvasSystem::~CanvasSystem()
{
    std::vector<CanvasSystem*>& canvases = LiveCanvases();
    // Only one entry is erased, because the constructor pushes each canvas exactly once.
    const auto it = std::find(canvases.begin(), canvases.end(), this);
    if (it != canvases.end())
        canvases.erase(it);
}

const std::vector<CanvasSystem*>& CanvasSystem::Canvases()
{
    return LiveCanvases();
}

bool CanvasSystem::IsAnyMouseOver()
{
    // Walks oldest first and stops at the first canvas that answers true. IsMouseOver is virtual,
    // so a subclass decides its own answer.
    return std::any_of(LiveCanvases().begin(), LiveCanvases().end(),
                       [](CanvasSystem* canvas) { return canvas->IsMouseOver(); });
}

bool CanvasSystem::IsAnyClicked()
{
    return std::any_of(LiveCanvases().begin(), LiveCanvases().end(),
                       [](CanvasSystem* canvas) { return canvas->IsClicked(); });
}

void CanvasSystem::AddElement(const std::string& name, float positionX, float positionY, float sizeX, float sizeY,
                              std::int32_t flags, bool closable, float positionOffsetX, float positionOffsetY,
                              float sizeOffsetX, float sizeOffsetY)
{
    CanvasElement element;
    element.name = name;
    element.closable = closable;
    element.flags = flags;
    element.position[0] = positionX;
    element.position[1] = positionY;
    element.size[0] = sizeX;
    element.size[1] = sizeY;
    element.positionOffset[0] = positionOffsetX;
    element.positionOffset[1] = positionOffsetY;
    element.sizeOffset[0] = sizeOffsetX;
    element.sizeOffset[1] = sizeOffsetY;
    elements.push_back(std::move(element));
}

// Points into the vector, so the pointer is valid only until the next add, remove or clear.
CanvasElement* CanvasSystem::Find(const std::string& name)
{
    const auto it = std::find_if(elements.begin(), elements.end(),
                                 [&name](const CanvasElement& element) { return element.name == name; });
    return it != elements.end() ? &*it : nullptr;
}

void CanvasSystem::RemoveElement(const std::string& name)
{
    const auto it = std::find_if(elements.begin(), elements.end(),
                                 [&name](const CanvasElement& element) { return element.name == name; });
    if (it != elements.end())
        elements.erase(it);
}

void CanvasSystem::ClearElements()
{
    elements.clear();
}

std::optional<CanvasElement> CanvasSystem::FindElement(const std::string& name) const
{
    for (const CanvasElement& element : elements)
        if (element.name == name)
            return element;
    return std::nullopt;
}

void CanvasSystem::SetElementPosition(const std::string& name, float x, float y)
{
    if (CanvasElement* element = Find(name)) {
        element->position[0] = x;
        element->position[1] = y;
    }
}

void CanvasSystem::SetElementSize(const std::string& name, float x, float y)
{
    if (CanvasElement* element = Find(name)) {
        element->size[0] = x;
        element->size[1] = y;
    }
}

void CanvasSystem::SetElementOffset(const std::string& name, float x, float y)
{
    if (CanvasElement* element = Find(name)) {
        element->positionOffset[0] = x;
        element->positionOffset[1] = y;
    }
}

// Any element whose rectangle holds the mouse counts, whatever the order or overlap of the
// elements.
bool CanvasSystem::MouseInsideAnElement() const
{
    const KV::MouseState mouse = KV::GetMouseSnapshot();
    const float mx = static_cast<float>(mouse.x);
    const float my = static_cast<float>(mouse.y);
    const ImVec2 display = DisplaySize();
    for (const CanvasElement& element : elements) {
        // Example: on a 1920x1080 display, position {0.5, 0.1} with offset {10, 0} and size {0.25,
        // 0.5} gives left 970, top 108, right 1450 and bottom 648.
        const float left = display.x * element.position[0] + element.positionOffset[0];
        const float top = display.y * element.position[1] + element.positionOffset[1];
        const float right = left + display.x * element.size[0] + element.sizeOffset[0];
        const float bottom = top + display.y * element.size[1] + element.sizeOffset[1];
        if (left <= mx && mx <= right && top <= my && my <= bottom)
            return true;
    }
    return false;
}

bool CanvasSystem::IsMouseOver()
{
    return open && MouseInsideAnElement();
}

bool CanvasSystem::IsClicked()
{
    // The button test comes before the rectangle walk, so no element is measured while the button
    // is up.
    return open && KV::GetMouseSnapshot().IsButtonDown(kLeftButton) && MouseInsideAnElement();
}

void CanvasSystem::DrawCanvas()
{
    if (!open)
        return;
    const ImVec2 display = DisplaySize();
    // Drawing may close the canvas or change the list: walked by index.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // Read by value because a reference could dangle once DrawElement grows or shrinks the
        // vector.
        const CanvasElement element = elements[i];
        const bool pinned = (element.flags & ImGuiWindowFlags_NoMove) != 0;
        const bool fixedSize = (element.flags & ImGuiWindowFlags_NoResize) != 0;
        // Only pinned windows are placed every frame. An unpinned window keeps the place ImGui
        // remembers, and its fraction is read back below.
        if (pinned)
            ImGui::SetNextWindowPos(ImVec2(display.x * element.position[0] + element.positionOffset[0],
                                           display.y * element.position[1] + element.positionOffset[1]),
                                    ImGuiCond_Always, ImVec2(0.0f, 0.0f));
        if (fixedSize)
            ImGui::SetNextWindowSize(ImVec2(display.x * element.size[0] + element.sizeOffset[0],
                                            display.y * element.size[1] + element.sizeOffset[1]),
                                     ImGuiCond_Always);
        // For a closable element the close button writes false into open. That hides the whole
        // canvas from the next DrawCanvas on, while the rest of this loop still draws.
        ImGui::Begin(element.name.c_str(), element.closable ? &open : nullptr, element.flags);
        // A window the user moved or resized keeps its place in relative terms.
        if (display.x > 0.0f && display.y > 0.0f) {
            const ImVec2 at = ImGui::GetWindowPos();
            const ImVec2 size = ImGui::GetWindowSize();
            if (!pinned) {
                // A window dragged to x 480 on a 1920-wide display stores 0.25, and its pixel
                // offset is left unchanged.
                elements[i].position[0] = at.x / display.x;
                elements[i].position[1] = at.y / display.y;
            }
            if (!fixedSize) {
                elements[i].size[0] = size.x / display.x;
                elements[i].size[1] = size.y / display.y;
            }
        }
        // A copy: the subclass may change the elements while it draws.
        const CanvasElement drawn = elements[i];
        DrawElement(drawn);
        ImGui::End();
    }
}

} // namespace Engine
