// The option screen: four volume buttons ("sfxup", "sfxdown", "volup",
// "voldown", acting on the press) step the effect and song volumes of the audio
// system by 0.1, two numbers show the volumes x 10, and the check box named
// "OFullScren" switches the window to full screen or back when the player
// clicks it, and otherwise shows the window as it is (FullScreenCheckBox). Its
// handlers and its update run in every scene: the pause menu's option page
// names its check box the same way and is served here too.
#pragma once

#include "game/menus/FullScreenCheckBox.h"
#include "game/menus/ScreenMode.h"

#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"
#include "kv/ecs/EntityEvents.h"
#include "kv/gui/ButtonEvents.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace KV {
class Window;
}
namespace EVENT {
struct ChangeScene;
}

class OptionMenuSystem : public KV::ComponentSystem {
public:
    static constexpr const char* kOptionScene = "Resources\\Scenes\\OptionScene.scene";
    static constexpr const char* kCheckBoxName = FullScreenCheckBox::kName;
    static constexpr const char* kLabelFont = "Resources\\Fonts\\GOUDOS.ttf";
    // Names no entity, and is not the invalid id either (which asks the next
    // update for a label): no label exists before the option scene is entered.
    static constexpr KV::Entity kPlaceholderLabel{2324325, 2548};
    static constexpr float kSFXLabelY = -154.0f;
    static constexpr float kSongLabelY = 120.0f;

    explicit OptionMenuSystem(KV::Window& window);
    explicit OptionMenuSystem(ScreenMode& screen);
    ~OptionMenuSystem() override;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    void OnButtonPress(KV::EVENT::OnButtonPressEvent* event);
    void OnChangeScene(EVENT::ChangeScene* event);
    void OnEntityClear(KV::EVENT::EntityClearEvent* event);

    // A volume as the labels show it: x 10, truncated toward zero.
    static std::int32_t Level(float volume) { return static_cast<std::int32_t>(volume * 10.0f); }
    // Two digits start further left.
    static float LabelX(std::int32_t level) { return level >= 10 ? 207.0f : 220.0f; }

    KV::Entity GetSFXLabel() const { return sfxLabel; }
    KV::Entity GetSongLabel() const { return songLabel; }
    const std::array<std::string, 5>& GetPreviewSounds() const { return previewSounds; }

private:
    enum class Group { SFX, Song };
    void StepVolume(Group group, bool up);
    // Creates a label when its id is the invalid one.
    void CreateLabelIfArmed(KV::Entity& label, std::int32_t level, float currentVolume, float y);
    // Writes the level into the label, if the label is one of ours and alive.
    void ShowLevel(KV::Entity label, std::int32_t level);
    bool IsLabel(KV::Entity label) const;
    void ForgetLabels();

    std::array<std::string, 5> previewSounds;
    KV::Entity sfxLabel = kPlaceholderLabel;
    KV::Entity songLabel = kPlaceholderLabel;
    std::int32_t songLevelAtEntry = 0;
    std::int32_t sfxLevelAtEntry = 0;
    std::unique_ptr<ScreenMode> ownedScreen;
    ScreenMode* window = nullptr;
    FullScreenCheckBox fullScreenBox;
};
