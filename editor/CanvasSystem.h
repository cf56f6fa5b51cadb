// Base of systems that show a set of ImGui windows (the elements) laid out in
// fractions of the display, and answer whether the mouse is over, or clicking
// on, any of them. Every live canvas is in one program-wide list.
#pragma once

#include "editor/CanvasElement.h"

#include "kv/ecs/ComponentSystem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class CanvasSystem : public KV::ComponentSystem
{
public:
    explicit CanvasSystem(void* owner);
    ~CanvasSystem() override;
    CanvasSystem(const CanvasSystem&) = delete;
    CanvasSystem& operator=(const CanvasSystem&) = delete;

    void OnUpdate() override = 0;
    // Left to the subclass; the base never calls it.
    virtual void OnCanvasFrame() {}
    // Open and the mouse inside some element's rectangle, edges included.
    virtual bool IsMouseOver();
    // The same, with the left button down.
    virtual bool IsClicked();
    // The content of one element, between its window's Begin and End.
    virtual void DrawElement(const CanvasElement& element) = 0;

    // Another element of the same name may exist already.
    void AddElement(const std::string& name, float positionX, float positionY, float sizeX, float sizeY,
                    std::int32_t flags, bool closable, float positionOffsetX = 0.0f, float positionOffsetY = 0.0f,
                    float sizeOffsetX = 0.0f, float sizeOffsetY = 0.0f);
    // The first element of that name, if any.
    void RemoveElement(const std::string& name);
    void ClearElements();
    std::optional<CanvasElement> FindElement(const std::string& name) const;
    std::vector<CanvasElement> GetElements() const { return elements; }
    // Change the first element of that name; nothing when there is none.
    void SetElementPosition(const std::string& name, float x, float y);
    void SetElementSize(const std::string& name, float x, float y);
    void SetElementOffset(const std::string& name, float x, float y);

    // Every element as an ImGui window; inside an ImGui frame.
    void DrawCanvas();

    bool IsOpen() const { return open; }
    void SetOpen(bool value) { open = value; }
    void* GetOwner() const { return owner; }

    // The live canvases, oldest first.
    static const std::vector<CanvasSystem*>& Canvases();
    static bool IsAnyMouseOver();
    static bool IsAnyClicked();

protected:
    bool open = true;
    void* owner = nullptr;
    std::vector<CanvasElement> elements;

private:
    CanvasElement* Find(const std::string& name);
    bool MouseInsideAnElement() const;
};

} // namespace Engine
