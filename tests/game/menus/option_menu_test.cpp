// The option screen's system in a bare world with a real audio system (mixed
// by hand, never heard) and a stand-in window: the volume steps and their
// labels, the full-screen check box, and the label ids across scene changes.
#include "game/level/LevelWorld.h"

#include "game/events/ChangeScene.h"
#include "game/menus/OptionMenuSystem.h"
#include "game/menus/ScreenMode.h"

#include "kv/audio/AudioSystem.h"
#include "kv/core/Random.h"
#include "kv/ecs/EventManager.h"
#include "kv/gui/ButtonEvents.h"
#include "kv/gui/GuiCheckBox.h"
#include "kv/text/Font.h"

#include "platform/sound/SoundFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

constexpr const char* kOptionScene = "Resources\\Scenes\\OptionScene.scene";
constexpr const char* kMainMenu = "Resources\\Scenes\\MainMenu.scene";

class FakeScreen final : public ScreenMode {
public:
    bool IsFullscreen() const override { return fullscreen; }
    void SetFullscreen(bool on) override
    {
        if (on != fullscreen)
            switches.push_back(on);
        fullscreen = on;
    }
    bool fullscreen = false;
    std::vector<bool> switches; // every real change, in order
};

// A program folder whose effects folder holds the given sounds (short sines).
class SoundFolder {
public:
    explicit SoundFolder(const std::vector<std::string>& effects)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaril-options-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            root = pattern;
        std::filesystem::create_directories(root / "Resources/Audio/SFX");
        std::filesystem::create_directories(root / "Resources/Audio/Song");
        std::vector<float> samples(4800);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * i / 48000.0));
        for (const std::string& name : effects)
            platform::sound::WriteSoundFile((root / "Resources/Audio/SFX" / (name + ".wav")).string(),
                                            platform::sound::SoundFileFormat::Wav, samples, 1, 48000);
    }
    ~SoundFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::filesystem::path root;
};

class OptionMenuTest : public ::testing::Test {
protected:
    explicit OptionMenuTest(const std::vector<std::string>& effects = {}) : sounds(effects) {}
    void SetUp() override
    {
        world = MakeLevelWorld();
        entities = world->GetSystem<EntityManager>();
        events = world->GetSystem<EventManager>();
        EnsureComponent<GuiCheckBox>(*entities);
        EnsureComponent<Font>(*entities);
        audio = world->AddSystem<AudioSystem>(sounds.root.string(), platform::sound::Output::Manual);
        options = world->AddSystem<OptionMenuSystem>(static_cast<ScreenMode&>(screen));
    }

    // Returns what the handlers printed.
    std::string Press(const char* button)
    {
        testing::internal::CaptureStdout();
        events->Publish(EventManager::New<KV::EVENT::OnButtonPressEvent>(button, world.get()));
        return testing::internal::GetCapturedStdout();
    }
    void ChangeScene(const char* path)
    {
        events->Publish(EventManager::New<::EVENT::ChangeScene>(path, false, false));
    }
    Entity AddCheckBox(const char* name, bool checked)
    {
        return entities->CreateEntity<Transform, GuiWidget, GuiCheckBox>(
            Transform(), GuiWidget(name, "", "", "", 1.0f), GuiCheckBox(checked));
    }
    std::string Text(Entity label) const { return entities->GetComponent<Font>(label).text; }
    float X(Entity label) const { return entities->GetComponent<Transform>(label).position.x; }

    SoundFolder sounds;
    FakeScreen screen;
    std::unique_ptr<WorldCore> world;
    EntityManager* entities = nullptr;
    EventManager* events = nullptr;
    AudioSystem* audio = nullptr;
    OptionMenuSystem* options = nullptr;
};

TEST_F(OptionMenuTest, EnteringTheOptionSceneMakesBothLabelsInTheNextUpdate)
{
    EXPECT_EQ(options->GetSFXLabel(), OptionMenuSystem::kPlaceholderLabel);
    EXPECT_EQ(options->GetSongLabel(), OptionMenuSystem::kPlaceholderLabel);
    world->UpdateStep();
    EXPECT_EQ(entities->GetAliveCount(), 0u) << "no label before the option scene is entered";

    audio->SetSongVolume(0.5f);
    ChangeScene(kOptionScene);
    EXPECT_EQ(options->GetSFXLabel(), InvalidEntity);
    world->UpdateStep();
    const Entity sfx = options->GetSFXLabel();
    const Entity song = options->GetSongLabel();
    ASSERT_TRUE(entities->IsAlive(sfx));
    ASSERT_TRUE(entities->IsAlive(song));
    const Font font = entities->GetComponent<Font>(sfx);
    EXPECT_STREQ(font.font, "Resources\\Fonts\\GOUDOS.ttf");
    EXPECT_EQ(font.color.x, 255.0f);
    EXPECT_EQ(font.color.w, 255.0f);
    EXPECT_EQ(Text(sfx), "10");
    EXPECT_EQ(X(sfx), 207.0f);
    EXPECT_EQ(entities->GetComponent<Transform>(sfx).position.y, -154.0f);
    EXPECT_EQ(Text(song), "5");
    EXPECT_EQ(X(song), 220.0f);
    EXPECT_EQ(entities->GetComponent<Transform>(song).position.y, 120.0f);

    // Nothing more is made while the screen stays.
    world->UpdateStep();
    EXPECT_EQ(entities->GetAliveCount(), 2u);
}

// Each row: the button, the volume before the first press, and what the label
// shows after each press. The steps are float sums, shown truncated.
TEST_F(OptionMenuTest, VolumeStepsAndTheirLabelsFromEachStartingVolume)
{
    struct Case {
        const char* button;
        float start;
        std::vector<std::string> labels;
        float end; // at the mixer after the last press
    };
    const std::vector<Case> cases = {
        {"sfxdown", 1.0f, {"9", "7", "6", "5", "4", "3", "2", "1", "0", "0", "0", "0"}, 0.0f},
        {"voldown", 1.0f, {"9", "7", "6", "5", "4", "3", "2", "1", "0", "0", "0", "0"}, 0.0f},
        {"sfxup", 0.0f, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "10", "10"}, 1.0f},
        {"volup", 0.0f, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "10", "10"}, 1.0f},
        {"volup", 1.0f, {"10", "10"}, 1.0f},
        {"sfxup", 0.5f, {"6", "7", "8", "9", "10", "10"}, 1.0f},
        {"voldown", 0.0f, {"0"}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.start));
        const bool sfx = std::string(c.button).starts_with("sfx");
        audio->SetSFXVolume(1.0f);
        audio->SetSongVolume(1.0f);
        ChangeScene(kMainMenu);
        world->Clear();
        ChangeScene(kOptionScene);
        world->UpdateStep();
        const Entity label = sfx ? options->GetSFXLabel() : options->GetSongLabel();
        ASSERT_TRUE(entities->IsAlive(label));
        (sfx ? audio->SetSFXVolume(c.start) : audio->SetSongVolume(c.start));
        for (std::size_t i = 0; i < c.labels.size(); ++i) {
            Press(c.button);
            const float mixed = sfx ? audio->GetSFXVolume() : audio->GetSongVolume();
            EXPECT_GE(mixed, 0.0f) << "press " << i + 1;
            EXPECT_LE(mixed, 1.0f) << "press " << i + 1;
            EXPECT_EQ(Text(label), c.labels[i]) << "press " << i + 1;
            EXPECT_EQ(X(label), c.labels[i].size() == 2 ? 207.0f : 220.0f) << "press " << i + 1;
        }
        EXPECT_EQ(sfx ? audio->GetSFXVolume() : audio->GetSongVolume(), c.end);
        // The other group is left alone.
        EXPECT_EQ(sfx ? audio->GetSongVolume() : audio->GetSFXVolume(), 1.0f);
    }
}

TEST_F(OptionMenuTest, EachPressPrintsTheVolumeBeforeItsStep)
{
    EXPECT_EQ(Press("sfxdown"), "SFX Volume 1\n");
    EXPECT_EQ(Press("sfxdown"), "SFX Volume 0.9\n");
    EXPECT_EQ(Press("volup"), "Song Volume 1\n");
    audio->SetSongVolume(0.25f);
    EXPECT_EQ(Press("voldown"), "Song Volume 0.25\n");
    // Any other name, even a near one, does nothing.
    for (const char* other : {"SFXUP", "sfxup ", "vol", "POSSFXup", ""})
        EXPECT_EQ(Press(other), "") << other;
    EXPECT_FLOAT_EQ(audio->GetSFXVolume(), 0.8f);
}

// The placeholder names a slot far beyond the entity table, and a label kept
// from an option scene that is gone must never be written into whatever took
// its place.
TEST_F(OptionMenuTest, ButtonsOutsideTheOptionSceneWriteIntoNoEntity)
{
    // Before any option scene: the placeholder is looked at and left alone.
    EXPECT_EQ(Press("sfxdown"), "SFX Volume 1\n");
    EXPECT_EQ(Press("volup"), "Song Volume 1\n");
    EXPECT_EQ(entities->GetAliveCount(), 0u);

    ChangeScene(kOptionScene);
    world->UpdateStep();
    const Entity oldLabel = options->GetSFXLabel();
    ASSERT_TRUE(entities->IsAlive(oldLabel));

    // Leaving without a clear (the labels still exist): they are no longer ours.
    ChangeScene(kMainMenu);
    EXPECT_EQ(options->GetSFXLabel(), OptionMenuSystem::kPlaceholderLabel);
    EXPECT_EQ(options->GetSongLabel(), OptionMenuSystem::kPlaceholderLabel);
    const std::string before = Text(oldLabel);
    Press("sfxdown");
    EXPECT_EQ(Text(oldLabel), before);

    // A clear alone forgets them too; a text entity of the next scene keeps
    // its own text and place.
    ChangeScene(kOptionScene);
    world->UpdateStep();
    world->Clear();
    EXPECT_EQ(options->GetSFXLabel(), OptionMenuSystem::kPlaceholderLabel);
    const Entity foreign = entities->CreateEntity<Transform, Font>(
        Transform({5.0f, 6.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}), Font("x.ttf", "Score"));
    Press("sfxdown");
    Press("voldown");
    EXPECT_EQ(Text(foreign), "Score");
    EXPECT_EQ(X(foreign), 5.0f);
    world->UpdateStep();
    EXPECT_EQ(entities->GetAliveCount(), 1u) << "no label outside the option scene";
}

TEST_F(OptionMenuTest, AskingForTheShownOptionSceneAgainMakesNoSecondPair)
{
    ChangeScene(kOptionScene);
    world->UpdateStep();
    const Entity sfx = options->GetSFXLabel();
    ChangeScene(kOptionScene); // the scene manager would ignore this request
    world->UpdateStep();
    EXPECT_EQ(options->GetSFXLabel(), sfx);
    EXPECT_EQ(entities->GetAliveCount(), 2u);
}

// The box switches the window when the player clicks it (the GUI flips it);
// otherwise it shows the window as it is, whatever switched it (Alt+Enter), in
// the option scene and in any other.
TEST_F(OptionMenuTest, TheCheckBoxSwitchesTheWindowWhenClickedAndOtherwiseShowsIt)
{
    const auto checked = [&](Entity box) { return entities->GetComponent<GuiCheckBox>(box).checked; };
    screen.fullscreen = true;
    const Entity box = AddCheckBox("OFullScren", false);
    const Entity other = AddCheckBox("OtherBox", false);
    ChangeScene(kOptionScene);
    EXPECT_TRUE(checked(box));
    EXPECT_FALSE(checked(other));

    world->UpdateStep();
    EXPECT_TRUE(screen.switches.empty()) << "the two agree: nothing to switch";

    // Clicked by the player: windowed in the next update.
    entities->SetComponent(box, GuiCheckBox(false));
    world->UpdateStep();
    EXPECT_EQ(screen.switches, std::vector<bool>{false});

    // Switched by a key meanwhile: the window stays so, and the box shows it.
    screen.fullscreen = true;
    for (int step = 0; step < 3; ++step)
        world->UpdateStep();
    EXPECT_TRUE(screen.fullscreen);
    EXPECT_TRUE(checked(box));
    EXPECT_EQ(screen.switches, std::vector<bool>{false});

    // In any scene a box of that name is served (the pause page's): a click
    // switches, a key is not undone.
    ChangeScene(kMainMenu);
    entities->SetComponent(box, GuiCheckBox(false));
    world->UpdateStep();
    EXPECT_FALSE(screen.fullscreen);
    screen.fullscreen = true;
    world->UpdateStep();
    EXPECT_TRUE(screen.fullscreen);
    EXPECT_TRUE(checked(box));

    // A box met for the first time (a new page) was clicked by nobody: it
    // shows the window, whatever it held.
    const Entity fresh = AddCheckBox("OFullScren", false);
    world->UpdateStep();
    EXPECT_TRUE(screen.fullscreen);
    EXPECT_TRUE(checked(fresh));
    EXPECT_FALSE(checked(other));
    EXPECT_EQ(screen.switches, (std::vector<bool>{false, false}));
}

// Only the preview sound that the 15-bit generator picks after the seed 0 of
// the creation hook exists: a sound heard proves that one was picked.
class OptionPreviewTest : public OptionMenuTest {
protected:
    static std::string Picked()
    {
        KV::SRand(0);
        const char* names[] = {"Grunt2", "CalvalryDeath", "SwordAttack-converted",
                               "EXPLOSION-MEDIUM_GEN-HDF-10856-converted", "MaleDeath-converted"};
        return names[KV::Rand() % 5];
    }
    OptionPreviewTest() : OptionMenuTest({Picked()}), picked(Picked()) {}
    const std::string picked;

    double Rms()
    {
        std::vector<float> out(2 * 2048);
        audio->GetSoundSystem().Render(out);
        double sum = 0.0;
        for (float sample : out)
            sum += static_cast<double>(sample) * sample;
        return std::sqrt(sum / static_cast<double>(out.size()));
    }
};

TEST_F(OptionPreviewTest, EffectButtonsPlayTheSeededPreviewAtTheNewVolume)
{
    EXPECT_EQ(options->GetPreviewSounds()[0], "Grunt2");
    // The creation hook seeded the generator after the folder was made.
    ASSERT_TRUE(audio->HasSFX(picked));
    Press("volup");
    EXPECT_EQ(Rms(), 0.0) << "song buttons play no preview";
    Press("sfxdown");
    const double loud = Rms();
    EXPECT_GT(loud, 0.01);
    // Once the volume is 0, the preview is silent.
    audio->SetSFXVolume(0.05f);
    audio->StopSFX();
    KV::SRand(0);
    Press("sfxdown");
    EXPECT_EQ(audio->GetSFXVolume(), 0.0f);
    EXPECT_LT(Rms(), loud * 0.01);
}

} // namespace
