/*
 * Handles the main menu's buttons and the texture preload behind the overworld's loading screen. A
 * click on the overworld button pauses the song, shows one loading frame while every picture under
 * the texture folder is read into the cache, then requests the overworld scene and resumes the
 * song. The other buttons either request their scene through a ChangeScene event, or disable the
 * menu's widgets and open the quit dialog.
 */
#include "game/menus/MainMenuSystem.h"

#include "game/events/ChangeScene.h"
#include "game/menus/LoadingScreen.h"
#include "game/menus/QuitConfirmation.h"
#include "game/menus/QuitConfirmationMenuSystem.h"

#include "kv/audio/AudioSystem.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/gui/GuiWidget.h"
#include "kv/render/Renderer.h"
#include "kv/render/ResourceManager.h"

#include "platform/Files.h"

#include <algorithm>
#include <string_view>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

// Matched exactly, so files ending in ".PNG" or ".Png" are not preloaded.
constexpr std::string_view kTextureExtensions[] = {".png", ".dds", ".jpg", ".bmp"};

// The part of the name from its last '.' on; none when the only '.' is the first
// character. Compared case-sensitively by the caller.
std::string_view Extension(std::string_view name)
{
    // For example, "a.b.png" gives ".png", while ".png" and "readme" give nothing.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return name.substr(dot);
}

bool IsTextureFile(std::string_view name)
{
    const std::string_view extension = Extension(name);
    return std::find(std::begin(kTextureExtensions), std::end(kTextureExtensions), extension) !=
           std::end(kTextureExtensions);
}

// The texture name of a native path below the program's folder: relative to
// that folder, spelt with '\' as scenes and code spell it.
std::string TextureName(const std::string& nativePath, const std::string& programFolder)
{
    std::string name = nativePath;
    // Strips "folder/" from the front, so "/g" and "/g/Resources/x.png" give "Resources\x.png". A
    // path outside the folder keeps its full form.
    if (!programFolder.empty() && name.compare(0, programFolder.size() + 1, programFolder + "/") == 0)
        name.erase(0, programFolder.size() + 1);
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

} // namespace

void MainMenuSystem::OnCreate(std::uint32_t)
{
    eventManager->Subscribe<MainMenuSystem, KV::EVENT::OnButtonClickEvent>(this, &MainMenuSystem::OnButtonClick);
    // Widgets carrying QuitConfirmation are left out, so opening the dialog does not disable its
    // own buttons.
    queries.push_back(EntityQuery{With<Renderer>(), With<GuiWidget>(), Without<QuitConfirmation>()});
}

void MainMenuSystem::OnButtonClick(KV::EVENT::OnButtonClickEvent* event)
{
    const std::string_view name = event->name;
    if (name == "MMOverWorld")
    {
        AudioSystem* audio = world->GetSystem<AudioSystem>();
        // The song is paused for the blocking preload and resumed after the scene request.
        if (audio)
            audio->PauseSong();
        ShowLoadingAndPreload();
        Request(kOverWorldScene, true);
        if (audio)
            audio->ResumeSong();
    }
    else if (name == "MMOptions")
        Request(kOptionScene, false);
    else if (name == "MMHTP")
        Request(kHowToPlayScene, false);
    else if (name == "MMQuit")
        OpenQuitDialog();
    else if (name == "MMCredit")
        Request(kCreditScene, false);
}

void MainMenuSystem::Request(const char* scenePath, bool showLoading)
{
    eventManager->Publish(EventManager::New<::EVENT::ChangeScene>(scenePath, false, showLoading));
}

void MainMenuSystem::OpenQuitDialog()
{
    RefreshQueries();
    std::vector<GuiWidget> widgets = queries[0].GetComponents<GuiWidget>();
    for (GuiWidget& widget : widgets)
        widget.enabled = false;
    queries[0].SetComponents(widgets);
    // The disabled widgets are applied before the dialog is built.
    FlushCommands();
    if (auto* quit = world->GetSystem<QuitConfirmationMenuSystem>())
        quit->OpenMenu();
}

void MainMenuSystem::ShowLoadingAndPreload()
{
    LoadingScreen::ShowWhile(*world, [this] {
        const std::string programFolder = platform::ExecutableFolder();
        // The texture folder is joined to the program's folder, or used as it is when that folder
        // comes back empty.
        PreloadTextureFolder((programFolder.empty() ? std::string() : programFolder + "/") +
                             platform::NativePath(kTextureFolder));
    });
}

std::size_t MainMenuSystem::PreloadTextureFolder(const std::string& folder)
{
    const std::string native = platform::NativePath(folder);
    // Adds a trailing '/' so entry names can be appended directly.
    const std::string base = !native.empty() && native.back() != '/' ? native + "/" : native;
    const std::string programFolder = platform::ExecutableFolder();
    std::size_t count = 0;
    // An unreadable folder lists as empty and is passed over.
    for (const std::string& entry : platform::ListDirectory(base))
    {
        const std::string path = base + entry;
        // Links are skipped, so a link pointing back up the tree cannot make the recursion loop
        // forever.
        if (platform::IsSymbolicLink(path))
            continue;
        if (platform::IsDirectory(path))
            count += PreloadTextureFolder(path + "/");
        else if (IsTextureFile(entry))
        {
            // Only the cache load matters here; the returned texture is not kept.
            ResourceManager::Instance().GetTexture(TextureName(path, programFolder));
            ++count;
        }
    }
    return count;
}
