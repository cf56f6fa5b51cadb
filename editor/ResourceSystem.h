// The editor's resource browser "Resources": one folder of the asset tree
// beside the program as a grid (a button per sub-folder, an icon and the name
// per file of a known kind), back and forward through a history, files
// dragged out under a payload id per kind, the "File Context" menu's "Copy",
// and a file dropped onto the game window copied into the folder shown.
#pragma once

#include "kv/ecs/ComponentSystem.h"

#include "platform/Window.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace KV {
class Window;
struct ContextEvent;
} // namespace KV

// Folders the browser never lists, in whichever folder they appear.
inline constexpr std::array<const char*, 2> HiddenResourceFolders = {"Engine", "Levels"};

class ResourceSystem : public KV::ComponentSystem
{
public:
    explicit ResourceSystem(KV::Window& window);
    ~ResourceSystem() override;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override {}
    void OnDraw();
    void OnContextEvent(KV::ContextEvent* event);
    // The window's message hook for files dropped onto it.
    static void OnDropFiles(platform::WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                            std::int64_t lParam);

    // The entries of the folder named by the pattern ("<folder>\*"), in name
    // order, "." and ".." left out and the first of each hidden name removed.
    static std::vector<std::string> ListDirectory(const std::string& pattern);
    // The characters after the last '.'; empty without one.
    static std::string GetExtension(const std::string& name);
    std::string GetCurrentFolderPath() const { return _executableFolder + _currentFolder; }

    // Copies the dropped file into the folder shown. A name that could leave
    // the folder, or one already there, is refused with one line; nothing is
    // ever overwritten. True when the file was copied.
    bool CopyIntoCurrentFolder(const std::string& source);

    const std::string& GetCurrentFolder() const { return _currentFolder; }
    const std::string& GetCopiedFile() const { return _copiedFile; }
    const std::vector<std::string>& GetEntries() const { return _entries; }
    const std::vector<std::string>& GetBackHistory() const { return _backHistory; }
    const std::vector<std::string>& GetForwardHistory() const { return _forwardHistory; }

    static constexpr const char* kWindowProperty = "Resource System";

private:
    void Relist();
    void Back();
    void Forward();
    // One cell; false when a folder was entered (the grid ends for this frame).
    bool DrawCell(const std::string& name, float size);
    // Says why the drag held offers nothing, once for the drag.
    void RefuseDrag(const std::string& line);

    KV::Window* _window;
    std::string _executableFolder;
    std::string _currentFile;
    std::string _copiedFile;
    std::string _currentFolder = "Resources\\";
    std::vector<std::string> _backHistory;
    std::vector<std::string> _forwardHistory;
    std::string _payload;
    std::vector<std::string> _entries;
    std::vector<std::string> _imageExtensions = {"jpg", "bmp", "dds", "png"};
    std::vector<std::string> _shaderExtensions = {"vs", "fs"};
    std::vector<std::string> _audioExtensions = {"wav", "mp3", "ogg"};
    std::string _prefabExtension = "prefab";
    // The file cell under the right click that opened the "File Context"
    // menu: the one "Copy" takes.
    std::string _contextFile;
    std::string _hoveredFile; // the file cell under the pointer this frame
    bool _dragRefused = false; // the drag held was refused and said so
    bool registered = false;
};
