/*
 * Drives the option screen: the volume step buttons, the two volume labels and the full-screen
 * box. Each label id is in one of three states: the placeholder (no label, none to be made),
 * InvalidEntity (to be created at the next update) or a live Transform and Font entity. When the
 * option scene arrives, OnChangeScene arms any missing labels and records the entry volume levels.
 * Any other scene, or a cleared world, disarms them. OnUpdate then syncs the full-screen box and
 * creates the armed labels, and the volume buttons step the audio system's volume and rewrite the
 * matching label.
 */
#include "game/menus/OptionMenuSystem.h"

#include "game/events/ChangeScene.h"
#include "game/menus/VolumeStep.h"
#include "game/menus/WindowScreenMode.h"

#include "kv/audio/AudioSystem.h"
#include "kv/core/Random.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/gui/GuiCheckBox.h"
#include "kv/gui/GuiWidget.h"
#include "kv/text/Font.h"
#include "kv/transform/Transform.h"

#include <algorithm>
#include <iostream>
#include <string_view>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

const KMFLOAT4 kLabelColour{255.0f, 255.0f, 255.0f, 255.0f};

} // namespace

// Owns a WindowScreenMode over the game window, and window points at it for the system's life.
OptionMenuSystem::OptionMenuSystem(KV::Window& gameWindow)
    : ownedScreen(std::make_unique<WindowScreenMode>(gameWindow)), window(ownedScreen.get())
{
}

// Borrows the given screen, which must outlive the system.
OptionMenuSystem::OptionMenuSystem(ScreenMode& screen) : window(&screen) {}

OptionMenuSystem::~OptionMenuSystem() = default;

void OptionMenuSystem::OnCreate(std::uint32_t /*capacity*/)
{
    eventManager->Subscribe(this, &OptionMenuSystem::OnButtonPress);
    eventManager->Subscribe(this, &OptionMenuSystem::OnChangeScene);
    // Label ids must not outlive the world they were made in.
    eventManager->Subscribe(this, &OptionMenuSystem::OnEntityClear);
    // Disarmed until the option scene loads, so no labels are made in other scenes.
    sfxLabel = kPlaceholderLabel;
    songLabel = kPlaceholderLabel;
    // A fixed seed makes the preview sounds follow the same order after each creation.
    KV::SRand(0);
    // Query 0 is shared by the full-screen box and OnChangeScene.
    queries.push_back(EntityQuery{With<GuiWidget>(), With<GuiCheckBox>()});
    previewSounds = {"Grunt2", "CalvalryDeath", "SwordAttack-converted", "EXPLOSION-MEDIUM_GEN-HDF-10856-converted",
                     "MaleDeath-converted"};
}

void OptionMenuSystem::OnButtonPress(KV::EVENT::OnButtonPressEvent* event)
{
    const std::string_view name = event->name;
    if (name == "sfxup")
        StepVolume(Group::SFX, true);
    else if (name == "sfxdown")
        StepVolume(Group::SFX, false);
    else if (name == "volup")
        StepVolume(Group::Song, true);
    else if (name == "voldown")
        StepVolume(Group::Song, false);
}

void OptionMenuSystem::StepVolume(Group group, bool up)
{
    AudioSystem* audio = world->GetSystem<AudioSystem>();
    if (!audio)
        return;
    const bool sfx = group == Group::SFX;
    float v = sfx ? audio->GetSFXVolume() : audio->GetSongVolume();
    // Logs the level as it was before the step.
    std::cout << (sfx ? "SFX Volume " : "Song Volume ") << v << std::endl;
    if (sfx)
        v = up ? VolumeStep::SFXUp(v) : VolumeStep::SFXDown(v);
    else
        v = up ? VolumeStep::SongUp(v) : VolumeStep::SongDown(v);
    // v stays on the step scale; only the mixer gets the converted value.
    const float mixed = VolumeStep::ToMixer(v);
    if (sfx) {
        audio->SetSFXVolume(mixed);
        // Rand() % 5 indexes the five preview names, so one of them plays at the new volume.
        audio->PlaySFX(previewSounds[static_cast<std::size_t>(KV::Rand() % 5)]);
    } else
        audio->SetSongVolume(mixed);
    ShowLevel(sfx ? sfxLabel : songLabel, Level(v));
}

bool OptionMenuSystem::IsLabel(Entity label) const
{
    // The placeholder lies far beyond the entity table: the store answers
    // false for it without reading a slot.
    return entityManager->HasComponent<Font>(label) && entityManager->HasComponent<Transform>(label);
}

void OptionMenuSystem::ShowLevel(Entity label, std::int32_t level)
{
    if (!IsLabel(label))
        return;
    Font font = entityManager->GetComponent<Font>(label);
    Transform transform = entityManager->GetComponent<Transform>(label);
    const std::string digits = std::to_string(level);
    // Copies the digits with their terminator; level 10, for example, writes three bytes.
    std::copy_n(digits.c_str(), digits.size() + 1, font.text);
    transform.position.x = LabelX(level);
    entityManager->SetComponent(label, font);
    entityManager->SetComponent(label, transform);
}

void OptionMenuSystem::OnChangeScene(::EVENT::ChangeScene* event)
{
    // Runs after the scene manager: the new scene is loaded here.
    if (event->scenePath != kOptionScene) {
        ForgetLabels();
        return;
    }
    // A request for the option scene while it is shown loads nothing: the
    // labels it has stay, and no second pair is made.
    if (!IsLabel(sfxLabel))
        sfxLabel = InvalidEntity;
    // A label that survives a repeated request is kept. A placeholder or removed label becomes
    // InvalidEntity, which tells OnUpdate to make it.
    if (!IsLabel(songLabel))
        songLabel = InvalidEntity;
    // The entry levels become the labels' first text; with no audio system both read as full
    // volume.
    if (const AudioSystem* audio = world->GetSystem<AudioSystem>()) {
        songLevelAtEntry = Level(audio->GetSongVolume());
        sfxLevelAtEntry = Level(audio->GetSFXVolume());
    } else {
        songLevelAtEntry = sfxLevelAtEntry = Level(1.0f);
    }

    RefreshQueries();
    std::vector<GuiCheckBox> boxes = queries[0].GetComponents<GuiCheckBox>();
    const std::vector<GuiWidget> widgets = queries[0].GetComponents<GuiWidget>();
    // The box starts from the window's actual state.
    for (std::size_t i = 0; i < boxes.size() && i < widgets.size(); ++i)
        if (std::string_view(widgets[i].name) == kCheckBoxName)
            boxes[i].checked = window->IsFullscreen();
    queries[0].SetComponents(boxes);
    FlushCommands();
}

void OptionMenuSystem::OnEntityClear(KV::EVENT::EntityClearEvent* /*event*/)
{
    // A cleared world has dropped every entity, so the stored ids go back to the placeholder.
    ForgetLabels();
}

void OptionMenuSystem::ForgetLabels()
{
    sfxLabel = kPlaceholderLabel;
    songLabel = kPlaceholderLabel;
}

void OptionMenuSystem::CreateLabelIfArmed(Entity& label, std::int32_t level, float currentVolume, float y)
{
    // Only an armed label (InvalidEntity) is created; placeholders and live labels are left alone.
    if (label != InvalidEntity)
        return;
    // The text comes from the level at entry, while x comes from the level of the volume now.
    label = entityManager->CreateEntity<Transform, Font>(
        Transform({LabelX(Level(currentVolume)), y, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}),
        Font(kLabelFont, std::to_string(level), kLabelColour));
}

void OptionMenuSystem::OnUpdate()
{
    // The box before the labels are made: a new entity may move the query's
    // columns.
    fullScreenBox.Update(queries[0], *window);
    if (sfxLabel == InvalidEntity || songLabel == InvalidEntity) {
        const AudioSystem* audio = world->GetSystem<AudioSystem>();
        CreateLabelIfArmed(sfxLabel, sfxLevelAtEntry, audio ? audio->GetSFXVolume() : 1.0f, kSFXLabelY);
        CreateLabelIfArmed(songLabel, songLevelAtEntry, audio ? audio->GetSongVolume() : 1.0f, kSongLabelY);
    }
}
