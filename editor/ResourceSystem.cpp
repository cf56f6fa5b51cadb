#include "editor/ResourceSystem.h"

#include "editor/ContextEvent.h"
#include "editor/ContextMenuSystem.h"

#include "kv/app/Window.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/editor/ImGuiSystem.h"
#include "kv/render/ResourceManager.h"
#include "kv/render/Texture.h"

#include "platform/Drop.h"
#include "platform/Files.h"
#include "platform/MessageIds.h"

#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kShaderIcon = "Resources\\Engine\\Shader.png";
constexpr const char* kAudioIcon = "Resources\\Engine\\Audio.png";
constexpr const char* kFontIcon = "Resources\\Engine\\Font.png";
constexpr const char* kArchetypeIcon = "Resources\\Engine\\Archetype.png";
constexpr const char* kPrefabIcon = "Resources\\Engine\\Prefabs.png";
constexpr const char* kTextIcon = "Resources\\Engine\\Text.png";

bool Contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

ImTextureID TextureId(const KV::Texture& texture)
{
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture.GetId()));
}

// True when a listed name can stand as one step of the browser's paths. On
// Linux '\' is a character of a name, but these paths are written with '\'
// and opened with it read as a separator: a folder named "..\.." would lead
// up out of the tree.
bool IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/") == std::string::npos;
}

} // namespace

ResourceSystem::ResourceSystem(KV::Window& window) : _window(&window) {}

ResourceSystem::~ResourceSystem()
{
    // The drop hook stays on the window: it must not find this system again.
    if (_window && platform::GetProp(_window->GetHandle(), kWindowProperty) == this)
        platform::SetProp(_window->GetHandle(), kWindowProperty, nullptr);
    if (registered && world)
        if (KV::ImGuiSystem* host = world->GetSystem<KV::ImGuiSystem>())
            host->RemoveWindow(KV::ImGuiCallback(this, &ResourceSystem::OnDraw));
}

void ResourceSystem::OnCreate(std::uint32_t /*capacity*/)
{
    if (registered)
        return;
    _executableFolder = platform::ExecutableFolder() + "\\";
    _window->AddMessageHook(&ResourceSystem::OnDropFiles);
    platform::SetProp(_window->GetHandle(), kWindowProperty, this);
    platform::DragAcceptFiles(_window->GetHandle(), true);
    eventManager->Subscribe(this, &ResourceSystem::OnContextEvent);
    if (KV::ImGuiSystem* host = world->GetSystem<KV::ImGuiSystem>()) {
        KV::WindowDesc desc;
        desc.name = "Resources";
        desc.flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse;
        desc.position = {{0.0f, 0.7f}, ImGuiCond_Always, {0.0f, 0.0f}, true};
        desc.size = {{0.8f, 0.31f}, ImGuiCond_Always, true};
        host->AddWindow(KV::ImGuiCallback(this, &ResourceSystem::OnDraw), desc);
    }
    registered = true;
    Relist();
}

std::vector<std::string> ResourceSystem::ListDirectory(const std::string& pattern)
{
    std::vector<std::string> names = platform::ListDirectory(pattern);
    for (auto hidden = HiddenResourceFolders.rbegin(); hidden != HiddenResourceFolders.rend(); ++hidden) {
        const auto found = std::find(names.begin(), names.end(), *hidden);
        if (found != names.end())
            names.erase(found);
    }
    return names;
}

std::string ResourceSystem::GetExtension(const std::string& name)
{
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

void ResourceSystem::Relist()
{
    _entries = ListDirectory(_executableFolder + _currentFolder + "*");
}

void ResourceSystem::Back()
{
    if (_backHistory.empty())
        return;
    _forwardHistory.push_back(_currentFolder);
    _currentFolder = _backHistory.back();
    _backHistory.pop_back();
    Relist();
}

void ResourceSystem::Forward()
{
    if (_forwardHistory.empty())
        return;
    _backHistory.push_back(_currentFolder);
    _currentFolder = _forwardHistory.back();
    _forwardHistory.pop_back();
    Relist();
}

bool ResourceSystem::DrawCell(const std::string& name, float size)
{
    const std::string extension = GetExtension(name);
    if (extension.empty()) {
        ImGui::PushID(name.c_str());
        const bool clicked = ImGui::Button("", ImVec2(size, size));
        if (clicked && !IsPlainName(name)) {
            std::cout << "The folder \"" << name << "\" in " << _currentFolder
                      << " is not entered: the '\\' in its name would be read as a separator" << std::endl;
        } else if (clicked) {
            _backHistory.push_back(_currentFolder);
            _forwardHistory.clear();
            _currentFolder += name + "\\";
            Relist();
            ImGui::PopID();
            return false;
        }
        ImGui::PopID();
        ImGui::TextWrapped("%s", name.c_str());
        return true;
    }

    const char* payloadId = nullptr;
    const char* icon = nullptr;
    bool image = false;
    if (Contains(_imageExtensions, extension)) {
        payloadId = "TextureSelected";
        image = true;
    } else if (extension == _shaderExtensions[0]) {
        payloadId = "VertexShaderSelected";
        icon = kShaderIcon;
    } else if (extension == _shaderExtensions[1]) {
        payloadId = "FragmentShaderSelected";
        icon = kShaderIcon;
    } else if (Contains(_audioExtensions, extension)) {
        payloadId = "AudioSelected";
        icon = kAudioIcon;
    } else if (extension == "ttf") {
        payloadId = "FontSelected";
        icon = kFontIcon;
    } else if (extension == "archetype") {
        payloadId = "ArchetypeSelected";
        icon = kArchetypeIcon;
    } else if (extension == _prefabExtension) {
        payloadId = "PrefabSelected";
        icon = kPrefabIcon;
    } else if (extension == "txt") {
        payloadId = "TextSelected";
        icon = kTextIcon;
    } else {
        return true; // of no known kind: an empty cell
    }

    _currentFile = _currentFolder + name;
    // A name holding '\' would be opened as a path somewhere else: its own
    // picture is not loaded through it, and its drag offers nothing.
    const bool plain = IsPlainName(name);
    KV::Texture* texture = image && !plain
                               ? nullptr
                               : KV::ResourceManager::Instance().GetTexture(image ? _currentFile : std::string(icon));
    // A missing picture or icon leaves the cell empty, name and all; a name
    // that cannot be used is still shown, over an empty square.
    if (!texture && plain)
        return true;
    const auto drawIcon = [&] {
        if (texture)
            ImGui::Image(TextureId(*texture), ImVec2(size, size), ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f),
                         ImVec4(1.0f, 1.0f, 1.0f, 1.0f), ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
        else
            ImGui::Dummy(ImVec2(size, size));
    };
    drawIcon();
    if (ImGui::IsItemHovered())
        _hoveredFile = _currentFile;
    if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceAllowNullID)) {
        bool offered = true;
        if (!plain) {
            offered = false;
            RefuseDrag("The file \"" + name + "\" in " + _currentFolder +
                       " cannot be dragged: the '\\' in its name would be read as a separator");
        } else if (extension == "txt") {
            // Read anew in every frame of the drag, through the file reader:
            // a folder named like a text file, or a file whose read fails,
            // offers nothing.
            const platform::FileRead read = platform::ReadFileText(_executableFolder + _currentFile, _payload);
            if (read != platform::FileRead::Read) {
                offered = false;
                RefuseDrag("The text file \"" + _currentFile + "\" " + platform::DescribeFileRead(read) +
                           "; its drag carries no text");
            }
        } else if (extension == _prefabExtension) {
            _payload = name.substr(0, name.find(".prefab"));
        } else {
            _payload = _currentFile;
        }
        // The receivers take the payload as the text's bytes up to its end.
        // Without one, ImGui lets the drag go at the end of the source.
        if (offered)
            ImGui::SetDragDropPayload(payloadId, _payload.c_str(), _payload.size() + 1, ImGuiCond_Always);
        drawIcon();
        ImGui::EndDragDropSource();
    }
    ImGui::TextWrapped("%s", name.c_str());
    return true;
}

void ResourceSystem::RefuseDrag(const std::string& line)
{
    // The drag source runs in every frame the drag is held: one line a drag.
    if (_dragRefused)
        return;
    _dragRefused = true;
    std::cout << line << std::endl;
}

void ResourceSystem::OnDraw()
{
    if (!ImGui::IsMouseDown(ImGuiMouseButton_Left))
        _dragRefused = false;
    const float width = ImGui::GetIO().DisplaySize.x;
    const float size = width * 0.6f / 12.0f;

    ImGui::BeginChild("0", ImVec2(width * 0.68f, 32.0f), true, 0);
    if (ImGui::SmallButton("<"))
        Back();
    ImGui::SameLine(0.0f, -1.0f);
    if (ImGui::SmallButton(">"))
        Forward();
    ImGui::SameLine(0.0f, -1.0f);
    ImGui::TextUnformatted(_currentFolder.c_str());
    ImGui::EndChild();

    ImGui::BeginChild("1", ImVec2(0.0f, 0.0f), false, 0);
    ImGui::Columns(12, nullptr, true);
    _hoveredFile.clear(); // set again by the cell under the pointer
    for (const std::string& name : std::vector<std::string>(_entries)) {
        if (!DrawCell(name, size))
            break;
        ImGui::NextColumn();
    }
    ImGui::Columns(1);
    const bool rightClick = ImGui::IsWindowHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Right);
    ImGui::EndChild();

    // A right click on a file offers to copy it.
    if (rightClick && !_hoveredFile.empty())
        if (KV::ContextMenuSystem* menu = world->GetSystem<KV::ContextMenuSystem>()) {
            _contextFile = _hoveredFile;
            menu->Open("File Context", ImGui::GetMousePos(), {"Copy"});
        }
}

void ResourceSystem::OnContextEvent(KV::ContextEvent* event)
{
    if (event->name != "File Context")
        return;
    if (event->action == "Copy")
        _copiedFile = _contextFile.empty() ? _currentFile : _contextFile;
}

bool ResourceSystem::CopyIntoCurrentFolder(const std::string& source)
{
    const std::size_t slash = source.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        std::cout << "The dropped file \"" << source << "\" has no usable name; it was not copied" << std::endl;
        return false;
    }
    const fs::path destination = platform::NativePath(GetCurrentFolderPath() + name);
    std::error_code error;
    if (fs::symlink_status(destination, error).type() != fs::file_type::not_found) {
        std::cout << "\"" << name << "\" is already in " << _currentFolder << "; the dropped file was not copied"
                  << std::endl;
        return false;
    }
    if (!fs::is_regular_file(platform::NativePath(source), error)) {
        std::cout << "The dropped \"" << source << "\" is not a file that can be read; it was not copied" << std::endl;
        return false;
    }
    // Copied by reading: a file whose size reads as 0 while its read fails
    // must not arrive empty. The copy is written whole or not at all.
    std::string content;
    const platform::FileRead read = platform::ReadFileText(source, content);
    if (read != platform::FileRead::Read) {
        std::cout << "The dropped file \"" << source << "\" " << platform::DescribeFileRead(read)
                  << "; it was not copied" << std::endl;
        return false;
    }
    if (!platform::ReplaceFileText(GetCurrentFolderPath() + name, content)) {
        std::cout << "The dropped file \"" << source << "\" could not be written to " << _currentFolder << std::endl;
        return false;
    }
    return true;
}

void ResourceSystem::OnDropFiles(platform::WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                                 std::int64_t /*lParam*/)
{
    if (message != platform::WM_DROPFILES)
        return;
    auto* system = static_cast<ResourceSystem*>(platform::GetProp(window, kWindowProperty));
    if (!system)
        return;
    // Only the first of several dropped files is taken.
    const std::string source = platform::DragQueryFile(wParam, 0);
    if (!source.empty())
        system->CopyIntoCurrentFolder(source);
    platform::DragFinish(wParam);
}
