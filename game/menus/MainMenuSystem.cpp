#include "game/menus/MainMenuSystem.h"

#include "game/events/ChangeScene.h"
#include "game/menus/CursorSystem.h"
#include "game/menus/QuitConfirmation.h"
#include "game/menus/QuitConfirmationMenuSystem.h"

#include "kv/app/World.h"
#include "kv/audio/AudioSystem.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/gui/GuiWidget.h"
#include "kv/render/Camera.h"
#include "kv/render/Renderer.h"
#include "kv/render/ResourceManager.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include "platform/Files.h"

#include <algorithm>
#include <string_view>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

constexpr std::string_view kTextureExtensions[] = {".png", ".dds", ".jpg", ".bmp"};

// The part of the name from its last '.' on; none when the only '.' is the first
// character. Compared case-sensitively by the caller.
std::string_view Extension(std::string_view name)
{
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
    if (!programFolder.empty() && name.compare(0, programFolder.size() + 1, programFolder + "/") == 0)
        name.erase(0, programFolder.size() + 1);
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

Renderer LoadingSprite(const char* texture)
{
    return Renderer(texture, 1.0f, "Resources\\Shaders\\PositionTexColorVertexShader.vs",
                    "Resources\\Shaders\\TexColorFragmentShader.fs", "Sprite", 4, true);
}

} // namespace

void MainMenuSystem::OnCreate(std::uint32_t)
{
    eventManager->Subscribe<MainMenuSystem, KV::EVENT::OnButtonClickEvent>(this, &MainMenuSystem::OnButtonClick);
    queries.push_back(EntityQuery{With<Renderer>(), With<GuiWidget>(), Without<QuitConfirmation>()});
}

void MainMenuSystem::OnButtonClick(KV::EVENT::OnButtonClickEvent* event)
{
    const std::string_view name = event->name;
    if (name == "MMOverWorld")
    {
        AudioSystem* audio = world->GetSystem<AudioSystem>();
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
    FlushCommands();
    if (auto* quit = world->GetSystem<QuitConfirmationMenuSystem>())
        quit->OpenMenu();
}

void MainMenuSystem::ShowLoadingAndPreload()
{
    world->Clear();

    const Entity camera = entityManager->CreateEntity(
        Transform({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}), WorldTransform(), LocalToWorld(),
        Camera({1.0f, 0.0f, 0.0f}, Camera::Orthographic, false, 0, {0.0f, 0.0f, 1.0f, 1.0f}, -1.0f, 1.0f, 90.0f,
               1920.0f, 1080.0f));
    const Entity background = entityManager->CreateEntity(
        Transform({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1920.0f, 1080.0f, 0.01f}), WorldTransform(),
        LocalToWorld(), LoadingSprite(kLoadingBackground));
    const Entity picture = entityManager->CreateEntity(
        Transform({700.0f, -450.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {563.0f, 109.0f, 0.01f}), WorldTransform(),
        LocalToWorld(), LoadingSprite(kLoadingPicture));

    // One presented frame of the loading screen, without the cursor: while it
    // is off its update makes no cursor entity in the emptied world.
    CursorSystem* cursor = world->GetSystem<CursorSystem>();
    if (cursor)
        cursor->Disable();
    // The loading picture is placed by an update step (its transforms are composed
    // there); the pass that delivered this request may have counted no whole step.
    if (GetStepCount() > 0)
        world->Update();
    else
        world->UpdateStep();
    if (auto* drawn = dynamic_cast<World*>(world))
        drawn->Draw();
    if (cursor)
        cursor->Enable();

    SetTimeScale(1.0);
    const std::string programFolder = platform::ExecutableFolder();
    PreloadTextureFolder((programFolder.empty() ? std::string() : programFolder + "/") +
                         platform::NativePath(kTextureFolder));

    entityManager->RemoveEntity(background);
    entityManager->RemoveEntity(picture);
    entityManager->RemoveEntity(camera);
}

std::size_t MainMenuSystem::PreloadTextureFolder(const std::string& folder)
{
    const std::string native = platform::NativePath(folder);
    const std::string base = !native.empty() && native.back() != '/' ? native + "/" : native;
    const std::string programFolder = platform::ExecutableFolder();
    std::size_t count = 0;
    // An unreadable folder lists as empty and is passed over.
    for (const std::string& entry : platform::ListDirectory(base))
    {
        const std::string path = base + entry;
        if (platform::IsSymbolicLink(path))
            continue;
        if (platform::IsDirectory(path))
            count += PreloadTextureFolder(path + "/");
        else if (IsTextureFile(entry))
        {
            ResourceManager::Instance().GetTexture(TextureName(path, programFolder));
            ++count;
        }
    }
    return count;
}
