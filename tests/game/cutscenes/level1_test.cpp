// Level 1's script played through by a scripted player in the cutscene world:
// the chapter title and the walk-in with the bars in and card play locked,
// the boss reveal after seven kills with its summons and the boss's fighting
// list restored, the boss fighting, and its death with the explosions, one
// shake and the enemies fading. Frames are drawn and read back under Xvfb.
#include "CutsceneWorld.h"

#include "game/cutscenes/BossBGMarker.h"
#include "game/cutscenes/CutsceneScripts.h"
#include "game/events/SetUnPause.h"

#include "kv/board/ActionPresets.h"
#include "kv/physics/ConstForce.h"
#include "kv/render/CameraTags.h"
#include "kv/sprite/AssetTables.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

using namespace KV;
using namespace KV::COMPONENT;
using cutscenetest::CutsceneWorld;

namespace {

using Pixel = std::array<int, 3>;

class Level1 : public CutsceneWorld {
protected:
    void SetUp() override {
        CutsceneWorld::SetUp();
        warrior = Player(ClassType::Warrior, 2, 3);
        crossbow = Player(ClassType::CrossbowMan, 2, 5);
        for (int i = 0; i < 7; ++i)
            guards.push_back(Enemy(ClassType::Warrior, 18 + i % 4, 1 + i % 6));
        boss = Enemy(ClassType::Healer, 25, 4);
        AddScript(1);
    }

    void DrawFrame() {
        entities->AddComponent(camera, COMPONENT::TAG::CurrentCamera{});
        glViewport(0, 0, context->GetClientWidth(), context->GetClientHeight());
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The game's drawing state: sprites are mirrored in x, so front faces go.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (DrawableComponentSystem* system : world->GetDrawables())
            system->Render();
        for (DrawableComponentSystem* system : world->GetDrawables())
            system->PostRender();
        entities->RemoveComponent<COMPONENT::TAG::CurrentCamera>(camera);
        glFinish();
    }

    // The frame's pixel at fractions of the client area (from the bottom left).
    Pixel PixelAt(float fx, float fy) const {
        std::array<std::uint8_t, 4> rgba{};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(static_cast<int>(fx * static_cast<float>(context->GetClientWidth())),
                     static_cast<int>(fy * static_cast<float>(context->GetClientHeight())), 1, 1, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba.data());
        return {rgba[0], rgba[1], rgba[2]};
    }

    void Press() {
        SetMouseButtons(1);
        Step();
        SetMouseButtons(0);
    }

    bool Follows(Entity e) const { return entities->HasComponent<FollowComponent>(e); }

    Entity warrior, crossbow, boss;
    std::vector<Entity> guards;
};

const Pixel kBlack{0, 0, 0};
const Pixel kClear{51, 102, 153};

TEST_F(Level1, TheScriptPlaysFromTheWalkInToTheBossDeath) {
    // The level is loaded: paused behind its chapter title until the first click.
    Publish<SceneEvent>("Resources\\Scenes\\Level1.scene");
    Step(120);
    EXPECT_FALSE(log.Has("CutsceneStart"));
    const float home = Get<Transform>(warrior).position.x;
    const Transform guardHome = Get<Transform>(guards[0]);
    const std::string guardTexture = Get<Renderer>(guards[0]).texture;
    Publish<SetUnPause>();

    // The walk-in: bars in, card play off, the player's units step back and walk.
    // The pause system lifts the time scale in its own update, after the runner's.
    EXPECT_EQ(StepUntil("CutsceneStart", 20), 9);
    EXPECT_FALSE(cardPlay->IsEnabled());
    Step();
    const float speed = Get<Movement>(warrior).MovementSpeed;
    EXPECT_NEAR(Get<Transform>(warrior).position.x, home - speed * 300.0f, 1.0f);
    EXPECT_TRUE(entities->HasComponent<ConstForce>(warrior));
    EXPECT_EQ(std::string(Get<Renderer>(warrior).texture),
              std::string(CharacterTexturePaths[0][{0, ToByte(ActionType::MoveToTarget)}]));
    EXPECT_STREQ(Get<SpriteSheetAnimation>(warrior).currentClip, "MOVING RIGHT");
    EXPECT_EQ(Get<Transform>(guards[0]).position.x, guardHome.position.x) << "enemies keep their place";
    EXPECT_EQ(std::string(Get<Renderer>(guards[0]).texture), guardTexture);
    Step(70);
    DrawFrame();
    EXPECT_EQ(PixelAt(0.5f, 0.97f), kBlack) << "the upper bar covers the top of the view";
    EXPECT_EQ(PixelAt(0.5f, 0.03f), kBlack) << "the lower bar covers the bottom";
    EXPECT_NE(PixelAt(0.5f, 0.5f), kBlack);

    // The units are back where they stood; the phase waits for a press.
    Step(200);
    EXPECT_NEAR(Get<Transform>(warrior).position.x, home, 20.0f);
    EXPECT_TRUE(Get<AIData>(warrior).IsActive);
    EXPECT_FALSE(log.Has("CutsceneEnd"));
    Press(); // ends the title card and the walk-in alike
    EXPECT_TRUE(log.Has("BlackBarEnd"));
    Step();
    EXPECT_TRUE(log.Has("CutsceneEnd"));
    EXPECT_TRUE(cardPlay->IsEnabled());
    ActionList expected;
    ASSERT_TRUE(DefaultClassActions(ToByte(ClassType::Healer), expected));
    EXPECT_EQ(Get<ActionList>(boss).Actions, expected.Actions) << "the boss has its fighting list";

    // Seven kills bring the reveal.
    log.lines.clear();
    for (const Entity guard : guards)
        Publish<KV::EVENT::InflictDamage>(guard, 100000);
    Step();
    EXPECT_TRUE(log.Has("CutsceneStart"));
    EXPECT_TRUE(log.Has("BossIntroStart"));
    EXPECT_FALSE(cardPlay->IsEnabled());
    EXPECT_EQ(Get<ActionList>(boss).Actions, CutsceneIdleActions().Actions);
    ASSERT_EQ(With<BossBGMarker>().size(), 1u);
    DrawFrame();
    const Pixel before = PixelAt(0.5f, 0.5f);
    Step(125);
    DrawFrame();
    EXPECT_NE(PixelAt(0.5f, 0.5f), before) << "the boss overlay fills the view";
    EXPECT_NE(PixelAt(0.5f, 0.5f), kClear);
    EXPECT_TRUE(Follows(boss)) << "the camera turns to the living enemies";
    EXPECT_FALSE(Follows(guards[0])) << "a dead enemy is not followed";
    EXPECT_FALSE(Follows(warrior));

    const std::size_t unitsBefore = With<Stats>().size();
    Step(180); // 5.1 s into the phase
    EXPECT_TRUE(log.Has("sound BossIntro"));
    EXPECT_TRUE(log.Has("song BattleBGM"));
    Step(90); // 6.6 s
    EXPECT_EQ(With<Stats>().size(), unitsBefore + 5) << "five reinforcements";
    Step(200); // 9.9 s
    EXPECT_TRUE(Follows(warrior)) << "the camera is back on the player's units";
    EXPECT_FALSE(log.Has("OnBossStart"));
    StepUntil("OnBossStart", 20);
    EXPECT_TRUE(log.Has("CutsceneEnd"));
    EXPECT_TRUE(cardPlay->IsEnabled());
    EXPECT_EQ(Get<ActionList>(boss).Actions[0].action, expected.Actions[0].action);
    EXPECT_EQ(Get<ActionList>(boss).Actions[1].action, expected.Actions[1].action);

    // The boss fights: it chooses from its own list.
    bool fought = false;
    for (int i = 0; i < 240 && !fought; ++i) {
        Step();
        const std::uint8_t action = Get<AIData>(boss).CurrAction;
        fought = action != ToByte(ActionType::Idle) && action != ToByte(ActionType::Invalid);
    }
    EXPECT_TRUE(fought) << "the boss takes an action of its fighting list";

    // The boss falls: the others die, everything explodes, the camera shakes.
    Publish<KV::EVENT::InflictDamage>(boss, 100000);
    log.lines.clear();
    Step();
    const auto bossEnd = std::find(log.lines.begin(), log.lines.end(), "OnBossEnd");
    ASSERT_NE(bossEnd, log.lines.end());
    ASSERT_NE(bossEnd + 1, log.lines.end());
    EXPECT_EQ(*(bossEnd + 1), "CutsceneStart") << "the boss bar goes before the bars come in";
    EXPECT_TRUE(log.Has("sound BossDeath"));
    EXPECT_GE(log.Count("damage"), 5u) << "the reinforcements are killed";
    EXPECT_FALSE(cardPlay->IsEnabled());
    StepUntil("shake", 320);
    EXPECT_EQ(log.Count("shake 5 8"), 1u);
    EXPECT_GE(log.Count("effect 14"), 1u);
    EXPECT_EQ(log.Count("effect 14"), log.Count("sound EXPLOSION-MEDIUM_GEN-HDF-10856-converted"));
    const KMFLOAT3 still = Get<Transform>(camera).position;
    Step(2);
    const KMFLOAT3 shaken = Get<Transform>(camera).position;
    EXPECT_TRUE(shaken.x != still.x || shaken.y != still.y) << "the camera shakes";
    Step(240);
    EXPECT_LT(Get<Renderer>(boss).alpha, 0.3f) << "the enemies fade away";
    Step(120);
    EXPECT_FALSE(log.Has("CutsceneEnd")) << "the level ends by fading out, not with a cutscene end";
    // The runner switches the card-play system on at every exit; what stays
    // locked is the controller's own cutscene flag, which no end clears.
    EXPECT_TRUE(cardPlay->IsEnabled());
    EXPECT_EQ(runner->GetStepIndex(), 3);
    DrawFrame();
    EXPECT_EQ(PixelAt(0.5f, 0.97f), kBlack) << "the bars stay";
}

TEST_F(Level1, KillsDuringThePhaseCountForTheNextStep) {
    Publish<SceneEvent>("Resources\\Scenes\\Level1.scene");
    Publish<SetUnPause>();
    StepUntil("CutsceneStart", 20);
    for (const Entity guard : guards)
        Publish<KV::EVENT::InflictDamage>(guard, 100000);
    Step(200);
    EXPECT_FALSE(log.Has("BossIntroStart"));
    Press();
    Step(); // the walk-in ends
    EXPECT_TRUE(log.Has("CutsceneEnd"));
    Step(); // the next step's trigger sees the seven stored kills
    EXPECT_TRUE(log.Has("BossIntroStart"));
}

} // namespace
