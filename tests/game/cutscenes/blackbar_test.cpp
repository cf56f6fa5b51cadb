// The letterbox system: a level's title card, the bars and the boss overlay,
// in the cutscene world stepped by hand (60 updates per second).
#include "CutsceneWorld.h"

#include "game/cutscenes/BlackBarMarker.h"
#include "game/cutscenes/BlackBarMarkerDown.h"
#include "game/cutscenes/BlackBarMarkerUp.h"
#include "game/cutscenes/BossBGMarker.h"
#include "game/cutscenes/IntoBGMarker.h"
#include "game/events/SetUnPause.h"

#include "kv/transform/Attach.h"
#include "kv/transform/Parent.h"

#include <gtest/gtest.h>

using namespace KV;
using namespace KV::COMPONENT;
using cutscenetest::CutsceneWorld;

namespace {

constexpr const char* kLevel1 = "Resources\\Scenes\\Level1.scene";

class Letterbox : public CutsceneWorld {
protected:
    Entity Title() {
        const auto titles = With<IntoBGMarker>();
        return titles.empty() ? Entity{} : titles.front();
    }
    Entity UpperBar() { return With<BlackBarMarkerUp>().front(); }
    Entity LowerBar() { return With<BlackBarMarkerDown>().front(); }
    float Y(Entity e) { return Get<Transform>(e).position.y; }
    float Alpha(Entity e) { return Get<Renderer>(e).alpha; }

    // A level loaded and the pause lifted, as the first click does.
    void EnterLevel(const char* path = kLevel1) {
        Publish<SceneEvent>(path);
        Publish<SetUnPause>();
        Step(2); // attached to the camera
    }

    // A whole press and release: the button is down for exactly one update and up again
    // afterwards, so each call is a fresh press; a button held across updates, as in the second
    // test, does not count as a new click.
    void Click() {
        SetMouseButtons(1);
        Step();
        SetMouseButtons(0);
    }
};

TEST_F(Letterbox, ALevelScenePausesAndPinsTheCardAndBarsToTheCamera) {
    const std::size_t before = With<Renderer>().size();
    Publish<SceneEvent>("Resources\\Scenes\\MainMenu.scene");
    // Unlike Title, these call front() on the query result without a check, so they may only be
    // used after a level scene has created the bars.
    Publish<SceneEvent>("Resources\\Scenes\\level1.scene"); // another path
    // Neither the menu scene nor the level path written with different letter case adds sprites or
    // raises a pause, so the letterbox reacts only to the exact level path.
    EXPECT_EQ(With<Renderer>().size(), before);
    EXPECT_FALSE(log.Has("SetPause"));

    Publish<SceneEvent>(kLevel1);
    EXPECT_TRUE(log.Has("SetPause"));
    EXPECT_EQ(GetTimeScale(), 0.0) << "paused before the handler returns";
    // Three sprites are added: the card and the two bars. Each gets an Attach request, and the
    // next two updates consume those requests.
    EXPECT_EQ(With<Renderer>().size(), before + 3);
    EXPECT_EQ(With<Attach>().size(), 3u);
    EXPECT_STREQ(Get<Renderer>(Title()).texture, "Resources\\UI\\ChapterScreen\\Chapter2.png");
    EXPECT_EQ(Alpha(Title()), 0.0f);
    // The bars start at plus and minus 1000, outside the view. A cutscene start slides them to
    // plus and minus 420.
    EXPECT_EQ(Y(UpperBar()), 1000.0f);
    EXPECT_EQ(Y(LowerBar()), -1000.0f);
    Step(2); // the sprites gain their world matrix, then the attachments are made
    EXPECT_TRUE(With<Attach>().empty());
    EXPECT_EQ(Get<Parent>(Title()).parent, camera);

    // Paused, the card's wait holds, but the card itself fades in: a level
    // never opens on a bare screen waiting for a click.
    Step(60);
    // After 60 updates, one second at 60 updates per second, the alpha is about 0.5 even though
    // the time scale is 0. The fade therefore runs on updates, not on scaled game time.
    EXPECT_NEAR(Alpha(Title()), 0.5f, 0.02f);
    Step(240);
    EXPECT_GE(Alpha(Title()), 1.0f);
    EXPECT_LT(Alpha(Title()), 1.01f);
    // The three-second wait is not counted down while paused, so the timer still reads its
    // starting value after 300 updates.
    EXPECT_FLOAT_EQ(bars->titleTimer, 3.0f);
    EXPECT_EQ(GetTimeScale(), 0.0) << "still paused";
}

TEST_F(Letterbox, TheTitleCardFadesInAndAFreshClickAfterThreeSecondsEndsIt) {
    EnterLevel();
    Step(59);
    EXPECT_NEAR(Alpha(Title()), 0.5f, 0.01f);
    Click(); // within the first 3 s: ignored
    EXPECT_TRUE(bars->titleShown);
    SetMouseButtons(1); // held down across the end of the wait
    // 200 more updates take the card to about 4.3 s, past the three-second wait. The button went
    // down before the wait ended, though, so it is not taken as a fresh click.
    Step(200);
    EXPECT_NE(Title(), Entity{});
    EXPECT_FALSE(log.Has("BlackBarEnd"));
    EXPECT_GE(Alpha(Title()), 1.0f);
    EXPECT_LT(Alpha(Title()), 1.01f) << "full, and no further";
    SetMouseButtons(0);
    Step();
    Click();
    EXPECT_TRUE(log.Has("BlackBarEnd"));
    EXPECT_EQ(Title(), Entity{}) << "removed in the update of the click";
    EXPECT_EQ(Y(UpperBar()), 1000.0f) << "the bars stay outside the view";
}

// No click came while the fade panel was up: the first click on the card then
// releases the level's start pause, so the level never waits for ever.
TEST_F(Letterbox, AFirstClickAfterTheFadeReleasesThePauseAndALaterOneEndsTheCard) {
    Publish<SceneEvent>(kLevel1);
    Step(300);
    EXPECT_EQ(GetTimeScale(), 0.0);
    EXPECT_FALSE(log.Has("SetUnPause"));
    Click();
    EXPECT_TRUE(log.Has("SetUnPause"));
    // The unpause is published during the click's update, and the time scale reads 1 only after
    // two more updates.
    Step(2);
    EXPECT_EQ(GetTimeScale(), 1.0);
    EXPECT_TRUE(bars->titleShown) << "the card keeps its three seconds";
    // 180 updates of unpaused time are the card's three seconds, so the next click ends the card.
    Step(180);
    Click();
    EXPECT_TRUE(log.Has("BlackBarEnd"));
}

TEST_F(Letterbox, BarsSlideInToExactly420AndStay) {
    EnterLevel();
    Publish<CutsceneStart>();
    // The slide does not overshoot: the 70th update lands exactly on 420, and barsEntering is
    // cleared at that point.
    Step(69);
    EXPECT_NEAR(Y(UpperBar()), 425.0f, 0.01f);
    Step();
    EXPECT_EQ(Y(UpperBar()), 420.0f);
    EXPECT_EQ(Y(LowerBar()), -420.0f);
    EXPECT_FALSE(bars->barsEntering);
    Step(120);
    EXPECT_EQ(Y(UpperBar()), 420.0f);
    Publish<CutsceneEnd>();
    Step(200);
    // Sliding out, the bars go past their starting plus and minus 1000; no stop at the start
    // position is expected.
    EXPECT_GT(Y(UpperBar()), 1000.0f);
    EXPECT_LT(Y(LowerBar()), -1000.0f);
    EXPECT_FALSE(bars->barsLeaving);
}

TEST_F(Letterbox, AnEndDuringTheSlideInSendsTheBarsOutAndAStartDuringTheSlideOutBringsThemIn) {
    EnterLevel();
    Publish<CutsceneStart>();
    Step(30);
    // An end halfway through the slide-in clears barsEntering at once, and the bars turn back from
    // wherever they are.
    Publish<CutsceneEnd>();
    EXPECT_FALSE(bars->barsEntering);
    Step(60);
    EXPECT_GT(Y(UpperBar()), 1000.0f) << "not stuck half-way";
    EXPECT_FALSE(bars->barsLeaving);
    // A second end arrives with the bars already out. A start ten updates later must still bring
    // them fully in.
    Publish<CutsceneEnd>();
    Step(10);
    Publish<CutsceneStart>();
    EXPECT_FALSE(bars->barsLeaving);
    Step(120);
    EXPECT_EQ(Y(UpperBar()), 420.0f);
    EXPECT_EQ(Y(LowerBar()), -420.0f);
}

TEST_F(Letterbox, ANewLevelWhileTheBarsEnterBringsItsBarsInAtOnce) {
    EnterLevel();
    Publish<CutsceneStart>();
    Step(10);
    // Clearing the world removes the camera too, so a new camera is built with the components the
    // attachment needs before level 2 loads.
    world->Clear();
    camera = entities->CreateEntity(Transform(), WorldTransform(), LocalToWorld(), Camera());
    EnterLevel("Resources\\Scenes\\Level2.scene");
    // No new CutsceneStart is published after the clear. The entering state from before the reset
    // carries over to level 2's bars, so they reach 420 within 80 updates.
    Step(80);
    EXPECT_EQ(Y(UpperBar()), 420.0f);
    EXPECT_STREQ(Get<Renderer>(Title()).texture, "Resources\\UI\\ChapterScreen\\Chapter3.png");
}

TEST_F(Letterbox, TheBossOverlayFadesInHoldsFadesOutAndGoesWithTheBars) {
    EnterLevel();
    Publish<BossIntroStart>();
    const auto overlays = With<BossBGMarker>();
    ASSERT_EQ(overlays.size(), 1u);
    const Entity overlay = overlays.front();
    EXPECT_STREQ(Get<Renderer>(overlay).texture, "Resources\\UI\\ChapterScreen\\NecromancerOverlay.dds");
    // 120 updates are two seconds of fade-in, up to full alpha.
    Step(120);
    EXPECT_NEAR(Alpha(overlay), 1.0f, 0.01f);
    Step(100); // held at full until 4 s have passed
    EXPECT_GE(Alpha(overlay), 1.0f);
    // 250 updates is about 4.2 s, just past the four-second hold, so the fade-out has begun.
    Step(30);
    EXPECT_TRUE(bars->overlayFadingOut);
    EXPECT_LT(Alpha(overlay), 1.0f);
    Step(150);
    EXPECT_LE(Alpha(overlay), 0.0f);
    EXPECT_TRUE(entities->IsAlive(overlay)) << "invisible until a cutscene end";
    Publish<CutsceneEnd>();
    Step();
    // Once faded out, the overlay stays alive until a cutscene end, and it is removed on the
    // update after that end.
    EXPECT_FALSE(entities->IsAlive(overlay));
}

TEST_F(Letterbox, NoOverlayOutsideTheBossLevelsButTheTimerRestarts) {
    EnterLevel("Resources\\Scenes\\Tutorial2.scene");
    // The timer is set to a negative value to show that the intro resets it to 4 even where no
    // overlay is made.
    bars->overlayTimer = -3.0f;
    Publish<BossIntroStart>();
    EXPECT_TRUE(With<BossBGMarker>().empty());
    EXPECT_FLOAT_EQ(bars->overlayTimer, 4.0f);
}

TEST_F(Letterbox, WithoutACameraTheSpritesAreMadeUnpinned) {
    // With no camera, the sprites are created without Attach requests. The bar slide still
    // completes.
    entities->RemoveEntity(camera);
    Publish<SceneEvent>(kLevel1);
    EXPECT_EQ(With<Attach>().size(), 0u);
    EXPECT_NE(Title(), Entity{});
    Publish<SetUnPause>();
    Publish<CutsceneStart>();
    Publish<BossIntroStart>();
    Step(120);
    EXPECT_EQ(Y(UpperBar()), 420.0f);
}

} // namespace
