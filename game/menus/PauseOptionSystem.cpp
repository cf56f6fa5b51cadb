/*
 * Builds the pause menu's options page and serves its buttons. OpenMenu creates two volume
 * numbers, a backdrop, a back button, four volume steppers and the full-screen check box around
 * the camera, all tagged PauseOptionConfirmation. A stepper click reads a volume from the audio
 * system, steps it through VolumeStep, writes it back through ToMixer and rewrites its number.
 * Back removes the tagged sprites and labels and returns through the pause menu's
 * SetPageOpen(false) and OpenMenu. Every update passes the check-box query to fullScreenBox.
 */
#include "game/menus/PauseOptionSystem.h"

#include "game/menus/PauseMenuSystem.h"
#include "game/menus/PauseOptionConfirmation.h"
#include "game/menus/PausePageLayout.h"
#include "game/menus/VolumeStep.h"

#include "kv/audio/AudioSystem.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/gui/GuiButton.h"
#include "kv/gui/GuiCheckBox.h"
#include "kv/gui/GuiWidget.h"
#include "kv/render/Camera.h"
#include "kv/render/Renderer.h"
#include "kv/text/Font.h"
#include "kv/transform/Transform.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string_view>

using namespace KV;
using namespace KV::COMPONENT;
using PausePageLayout::At;
using PausePageLayout::Sprite;

namespace {

constexpr const char* kLabelFont = "Resources\\Fonts\\GOUDOS.ttf";
constexpr KMFLOAT4 kLabelColour{255.0f, 255.0f, 255.0f, 255.0f};
constexpr const char* kBackdrop = "Resources\\UI\\OptionsBack.png";
constexpr const char* kBack = "Resources\\UI\\BackButton.png";
constexpr const char* kTransparent = "Resources\\UI\\Transparent.png";
constexpr const char* kIncrease = "Resources\\UI\\IncreaseVolume.png";
constexpr const char* kDecrease = "Resources\\UI\\DecreaseVolume.png";
constexpr const char* kCheckBox = "Resources\\UI\\FullscreenCheckbox.png";
constexpr const char* kTick = "Resources\\UI\\FullscreenTick.png";

constexpr float kSFXLabelY = -154.0f;
constexpr float kSongLabelY = 120.0f;
constexpr float kLabelZ = 0.012f;

} // namespace

// Multiplies by 10 and truncates toward zero, so 0.55 shows as 5 and 1.0 as 10.
int PauseOptionSystem::VolumeNumber(float volume)
{
    return static_cast<int>(volume * 10.0f);
}

// Numbers of two digits start further left: 9 is placed at 220 and 10 at 206.
float PauseOptionSystem::LabelOffset(int number)
{
    return number < 10 ? 220.0f : 206.0f;
}

float PauseOptionSystem::SFXUp(float v)
{
    return VolumeStep::SFXUp(v);
}

float PauseOptionSystem::SFXDown(float v)
{
    return VolumeStep::SFXDown(v);
}

float PauseOptionSystem::SongUp(float v)
{
    return VolumeStep::SongUp(v);
}

float PauseOptionSystem::SongDown(float v)
{
    return VolumeStep::SongDown(v);
}

void PauseOptionSystem::OnCreate(std::uint32_t /*capacity*/)
{
    eventManager->Subscribe<PauseOptionSystem, KV::EVENT::OnButtonClickEvent>(this,
                                                                            &PauseOptionSystem::OnButtonClick);
    // These hold no page until OpenMenu runs. UpdateLabel skips any id that is not in the label
    // query.
    sfxLabel = InvalidEntity;
    songLabel = InvalidEntity;
    // The preview sounds follow the same sequence in every run.
    std::srand(0);
    previewSounds = {"Grunt2", "CalvalryDeath", "SwordAttack-converted", "EXPLOSION-MEDIUM_GEN-HDF-10856-converted",
                     "MaleDeath-converted"};
    entityManager->RegisterComponent<PauseOptionConfirmation>();
    // The indices used below (PageSprites, CameraQuery, PageLabels, CheckBoxes) depend on this
    // push order.
    queries.push_back(EntityQuery{With<Renderer>(), With<GuiWidget>(), Without<PauseOptionConfirmation>()});
    queries.push_back(EntityQuery{With<PauseOptionConfirmation>(), With<Renderer>()});
    queries.push_back(EntityQuery{With<Camera>()});
    queries.push_back(EntityQuery{With<PauseOptionConfirmation>(), With<Font>()});
    queries.push_back(EntityQuery{With<GuiWidget>(), With<GuiCheckBox>()});
}

void PauseOptionSystem::OnUpdate()
{
    // The query takes every widget that has a check box, not only this page's. fullScreenBox picks
    // the one it serves by its name.
    fullScreenBox.Update(queries[CheckBoxes], screen);
}

void PauseOptionSystem::OpenMenu()
{
    RefreshQueries();
    const PausePageLayout::Placement c =
        PausePageLayout::CameraPlacement(queries[CameraQuery], *entityManager, "Pause options page", kLabelZ);

    AudioSystem* audio = world->GetSystem<AudioSystem>();
    // With no audio system, both numbers show 10.
    const int song = VolumeNumber(audio ? audio->GetSongVolume() : 1.0f);
    const int sfx = VolumeNumber(audio ? audio->GetSFXVolume() : 1.0f);

    const auto label = [&](int number, float y) {
        return entityManager->CreateEntity(At(c.x + LabelOffset(number), c.y + y, c.Z(kLabelZ), 1.0f, 1.0f, 1.0f),
                                           Font(kLabelFont, std::to_string(number), kLabelColour),
                                           PauseOptionConfirmation());
    };
    // The labels get the largest depth offset on the page: 0.012, against 0.011 for the buttons
    // and 0.01 for the backdrop.
    sfxLabel = label(sfx, kSFXLabelY);
    songLabel = label(song, kSongLabelY);

    entityManager->CreateEntity(At(c.x, c.y, c.Z(0.01f), 1920.0f, 1080.0f, -0.5f), Sprite(kBackdrop),
                                PauseOptionConfirmation());
    const auto button = [&](float x, float y, const char* name, const char* sprite, const char* picture) {
        entityManager->CreateEntity(At(c.x + x, c.y + y, c.Z(0.011f), 120.0f, 120.0f, 1.0f), Sprite(sprite),
                                    GuiWidget(name, picture, picture, picture, 1.0f), GuiButton(),
                                    PauseOptionConfirmation());
    };
    button(-700.0f, 400.0f, kBackButton, kBack, kBack);
    // The volume buttons' sprites are transparent: the GUI draws their pictures.
    button(400.0f, -140.0f, kSFXUpButton, kTransparent, kIncrease);
    button(80.0f, 135.0f, kSongDownButton, kTransparent, kDecrease);
    button(400.0f, 135.0f, kSongUpButton, kTransparent, kIncrease);
    button(80.0f, -135.0f, kSFXDownButton, kTransparent, kDecrease);
    // The tick starts from the window's current mode. The sprite texture is empty because the
    // widget draws the box and the tick.
    entityManager->CreateEntity(At(c.x + 240.0f, c.y - 350.0f, c.Z(0.0f), 134.0f, 98.0f, 1.0f), Sprite(""),
                                GuiWidget(kFullscreenCheckBox, kCheckBox, kTick, kTick, 1.0f),
                                GuiCheckBox(window.IsFullscreen()), PauseOptionConfirmation());

    FlushCommands();
}

void PauseOptionSystem::OnButtonClick(KV::EVENT::OnButtonClickEvent* event)
{
    const std::string_view name = event->name;
    const bool sfxStep = name == kSFXUpButton || name == kSFXDownButton;
    const bool songStep = name == kSongDownButton || name == kSongUpButton;
    // Clicks meant for the pause menu or other pages also arrive here, and they leave before any
    // query refresh.
    if (!sfxStep && !songStep && name != kBackButton)
        return;

    RefreshQueries();
    AudioSystem* audio = world->GetSystem<AudioSystem>();
    if (sfxStep || songStep)
    {
        // Only the page's own steppers get here, and the page stands on a camera;
        // a scene without one still steps the volume, its number at the origin.
        const float cx = queries[CameraQuery].GetEntities().empty()
                             ? 0.0f
                             : entityManager->GetComponent<Transform>(queries[CameraQuery].GetEntities().front())
                                   .position.x;
        if (!audio)
        {
            // With no audio system, nothing is stepped and no label changes.
            FlushCommands();
            return;
        }
        float v = sfxStep ? audio->GetSFXVolume() : audio->GetSongVolume();
        // The line shows the volume before the press.
        std::cout << (sfxStep ? "SFX Volume " : "Song Volume ") << v << std::endl;
        if (name == kSFXUpButton)
            v = SFXUp(v);
        else if (name == kSFXDownButton)
            v = SFXDown(v);
        else if (name == kSongDownButton)
            v = SongDown(v);
        else
            v = SongUp(v);
        if (sfxStep)
        {
            // The mixer receives ToMixer(v), while the label shows v itself.
            audio->SetSFXVolume(VolumeStep::ToMixer(v));
            // rand() % 5 gives an index from 0 to 4, so any of the five preview sounds can play.
            audio->PlaySFX(previewSounds[static_cast<std::size_t>(std::rand() % 5)]);
            // cx keeps the number aligned with the page if the camera has moved since the page was
            // built.
            UpdateLabel(sfxLabel, v, cx);
        }
        else
        {
            audio->SetSongVolume(VolumeStep::ToMixer(v));
            UpdateLabel(songLabel, v, cx);
        }
    }
    else
    {
        if (audio)
            audio->PlaySFX("Click");
        // Sprites and labels are found by separate queries: the labels are matched by their Font
        // component.
        for (const Entity entity : queries[PageSprites].GetEntities())
            commands.RemoveEntity(entity);
        for (const Entity entity : queries[PageLabels].GetEntities())
            commands.RemoveEntity(entity);
        if (PauseMenuSystem* menu = world->GetSystem<PauseMenuSystem>())
        {
            // Clears the page flag before the rebuild so that Escape works again on the pause
            // menu.
            menu->SetPageOpen(false);
            menu->OpenMenu();
        }
    }
    // Applies the removals queued above.
    FlushCommands();
}

void PauseOptionSystem::UpdateLabel(Entity label, float volume, float cameraX)
{
    const std::vector<Entity>& labels = queries[PageLabels].GetEntities();
    // An id from a page that has already been removed is not in the refreshed query, so it is
    // ignored.
    if (std::find(labels.begin(), labels.end(), label) == labels.end())
        return;
    const int number = VolumeNumber(volume);
    Font font = entityManager->GetComponent<Font>(label);
    Transform transform = entityManager->GetComponent<Transform>(label);
    // Keeps the label's font and colour and replaces only the text.
    const Font shown(font.font, std::to_string(number), font.color);
    // The x position is recomputed because the digit count can change, for example from 9 to 10.
    transform.position.x = cameraX + LabelOffset(number);
    // The component copies only take effect once they are written back here.
    entityManager->SetComponent(label, shown);
    entityManager->SetComponent(label, transform);
}
