// EffectsSystem in a world: effect entities made from the two events, ageing
// against their life time, drifting, following, and one sheet per effect.
#include "CombatWorld.h"

#include "kv/combat/EffectsData.h"
#include "kv/physics/Metrics.h"
#include "kv/render/Renderer.h"
#include "kv/sprite/SpriteClipLibrary.h"
#include "kv/sprite/SpriteSheetAnimation.h"

#include <cstring>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

using Effects = test::CombatWorld;

constexpr KMFLOAT3 kZero{0, 0, 0};

// Expects exactly one effect and returns InvalidEntity on an empty list, so callers never read
// front() of an empty vector. The fixture parameter is unused.
Entity OnlyEffect(Effects& fixture, std::vector<Entity> list) {
    (void)fixture;
    EXPECT_EQ(list.size(), 1u);
    return list.empty() ? InvalidEntity : list.front();
}

TEST_F(Effects, AnEffectEntityCarriesItsIdsClipTextureAndTheEventsValues) {
    // The first vector sets the position. The second (150, 150, 0) becomes the Transform's scale,
    // and the last three fill Direction, Scale and Rotation. Id 11 selects the gunshot texture and
    // the Bullet Expo clip.
    Publish<EVENT::EffectsEvent>(std::uint8_t{11}, std::uint8_t{4}, KMFLOAT3{10, 20, 0.5f}, 0.25f,
                                 KMFLOAT3{150, 150, 0}, KMFLOAT3{1, 2, 3}, KMFLOAT3{4, 5, 6}, KMFLOAT3{7, 8, 9});
    const Entity e = OnlyEffect(*this, With<EffectsData>());
    const Transform t = entities->GetComponent<Transform>(e);
    EXPECT_EQ(t.position, (KMFLOAT3{10, 20, 0.5f}));
    EXPECT_EQ(t.rotation, kZero);
    EXPECT_EQ(t.scale, (KMFLOAT3{150, 150, 0}));
    const EffectsData d = entities->GetComponent<EffectsData>(e);
    EXPECT_EQ(d.LifeTime, 0.25f);
    EXPECT_EQ(d.CurrentLife, 0.0f);
    EXPECT_TRUE(d.UpdateTransform);
    EXPECT_FALSE(d.FollowingTarget);
    EXPECT_FALSE(d.IsDead);
    EXPECT_EQ(d.Direction, (KMFLOAT3{1, 2, 3}));
    EXPECT_EQ(d.Scale, (KMFLOAT3{4, 5, 6}));
    EXPECT_EQ(d.Rotation, (KMFLOAT3{7, 8, 9}));
    EXPECT_STREQ(entities->GetComponent<Renderer>(e).texture, "Resources\\Textures\\VFX\\Gunshot.dds");
    const SpriteSheetAnimation a = entities->GetComponent<SpriteSheetAnimation>(e);
    EXPECT_STREQ(a.currentClip, "Bullet Expo");
    EXPECT_TRUE(a.playing);
    EXPECT_EQ(a.currentFrame, 0u);
}

// Ids 19 and 255 have no factory, so neither event creates an entity. Stdout must name each id.
TEST_F(Effects, AnIdWithoutFactoryMakesNothing) {
    testing::internal::CaptureStdout();
    Publish<EVENT::EffectsEvent>(std::uint8_t{19}, std::uint8_t{4}, kZero, 1.0f, KMFLOAT3{1, 1, 1});
    Publish<EVENT::EffectsFollowEvent>(std::uint8_t{255}, std::uint8_t{4}, kZero, 1.0f, kZero, KMFLOAT3{1, 1, 1},
                                       kZero, InvalidEntity);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(With<EffectsData>().empty());
    EXPECT_NE(out.find("19"), std::string::npos) << out;
    EXPECT_NE(out.find("255"), std::string::npos) << out;
}

// Two id-1 effects with lives of 0 s and 10 s must get distinct sprite-sheet ids.
TEST_F(Effects, EveryEffectKeepsASheetOfItsOwn) {
    for (int i = 0; i < 2; ++i)
        Publish<EVENT::EffectsEvent>(std::uint8_t{1}, std::uint8_t{4}, kZero, i == 0 ? 0.0f : 10.0f,
                                     KMFLOAT3{1, 1, 1});
    const std::vector<Entity> both = With<EffectsData>();
    ASSERT_EQ(both.size(), 2u);
    const std::uint64_t first = entities->GetComponent<SpriteSheetAnimation>(both[0]).spriteSheetId;
    const std::uint64_t second = entities->GetComponent<SpriteSheetAnimation>(both[1]).spriteSheetId;
    EXPECT_NE(first, second);
    // The short one goes; the long one still plays its own clip.
    Step();
    EXPECT_EQ(With<EffectsData>().size(), 1u);
    // The retired effect's sheet leaves the library, while the survivor keeps its single clip.
    EXPECT_FALSE(SpriteClipLibrary::Instance().HasSheet(first));
    ASSERT_TRUE(SpriteClipLibrary::Instance().HasSheet(second));
    EXPECT_EQ(SpriteClipLibrary::Instance().GetClips(second).size(), 1u);
}

// Direction, Scale and Rotation act as per-second rates. At 60 per second and 1/60 s per step, six
// steps give x = 6, scale.x = 1 + 6 = 7 and rotation.z = 6.
TEST_F(Effects, AgeingAndDriftTable) {
    struct Row {
        const char* what;
        double timeScale;
        float lifeTime;
        bool updateTransform;
        int steps;          // updates run
        bool aliveAfter;    // after those updates
        float expectedX;    // Direction x is 60 units/s
    };
    const Row rows[] = {
        // Strictly greater: 6 steps of 1/60 s do not pass 0.11 s, the 7th does;
        // the effect still moves in the update that retires it.
        {"lives through 0.1 s", 1.0, 0.11f, true, 6, true, 6.0f},
        {"goes on the update that passes its life", 1.0, 0.11f, true, 7, false, 7.0f},
        {"life time 0 goes at the first update", 1.0, 0.0f, true, 1, false, 1.0f},
        {"time scale 0: no ageing, no motion", 0.0, 0.0f, true, 30, true, 0.0f},
        // As the editor adds it: never moves, gone at the first real step.
        {"all-zero record", 1.0, 0.0f, false, 1, false, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The time scale is set before publishing, so the very first step already runs at the
        // row's scale.
        SetTimeScale(row.timeScale);
        Publish<EVENT::EffectsEvent>(std::uint8_t{0}, std::uint8_t{4}, kZero, row.lifeTime, KMFLOAT3{1, 1, 1},
                                     KMFLOAT3{60, 0, 0}, KMFLOAT3{60, 0, 0}, KMFLOAT3{0, 0, 60});
        const Entity e = OnlyEffect(*this, With<EffectsData>());
        // Replaces the record with a default-constructed one, which gives the all-zero row.
        if (!row.updateTransform) {
            EffectsData d = entities->GetComponent<EffectsData>(e);
            d = EffectsData{};
            entities->SetComponent(e, d);
        }
        Transform last;
        for (int i = 0; i < row.steps; ++i) {
            // Read before the last update's command playback removes it.
            last = entities->GetComponent<Transform>(e);
            Step();
            // The transform is only re-read while the entity lives, so last holds the state seen
            // before the removing step.
            if (entities->IsAlive(e))
                last = entities->GetComponent<Transform>(e);
        }
        EXPECT_EQ(entities->IsAlive(e), row.aliveAfter);
        if (row.aliveAfter) {
            EXPECT_NEAR(last.position.x, row.expectedX, 1e-4f);
            EXPECT_NEAR(last.scale.x, 1.0f + row.expectedX, 1e-4f);
            EXPECT_NEAR(last.rotation.z, row.expectedX, 1e-4f);
        }
        // Removes leftovers and restores the time scale, so the next row's OnlyEffect sees a
        // single effect.
        for (const Entity left : With<EffectsData>())
            entities->RemoveEntity(left);
        SetTimeScale(1.0);
    }
}

TEST_F(Effects, FollowersTrackABodyAndGoWithIt) {
    // Only the first entity has Metrics, which is what makes it a body an effect can follow.
    const Entity body = entities->CreateEntity(Transform({100, 50, 0}, kZero, {1, 1, 1}), Metrics());
    const Entity notABody = entities->CreateEntity(Transform({0, 0, 0}, kZero, {1, 1, 1}));
    // The third vector (1, 2, 0.01) is an offset from the body. After an update the effect sits at
    // (100, 50, 0) + offset = (101, 52, 0.01).
    Publish<EVENT::EffectsFollowEvent>(std::uint8_t{9}, std::uint8_t{4}, KMFLOAT3{-5, -5, -5}, 10.0f,
                                       KMFLOAT3{1, 2, 0.01f}, KMFLOAT3{200, 200, 1}, KMFLOAT3{0, 0, -45}, body);
    Publish<EVENT::EffectsFollowEvent>(std::uint8_t{9}, std::uint8_t{4}, kZero, 10.0f, kZero, KMFLOAT3{1, 1, 1},
                                       kZero, notABody);
    Publish<EVENT::EffectsFollowEvent>(std::uint8_t{9}, std::uint8_t{4}, kZero, 0.05f, kZero, KMFLOAT3{1, 1, 1},
                                       kZero, body);
    const std::vector<Entity> followers = With<EffectsData>();
    ASSERT_EQ(followers.size(), 3u);
    // followers[0] is taken as the first published follower, the one aimed at the body with a life
    // of 10 s.
    const Entity glued = followers[0];
    // Until its first update it sits where the event put it, turned and scaled.
    EXPECT_EQ(entities->GetComponent<Transform>(glued).position, (KMFLOAT3{-5, -5, -5}));
    EXPECT_EQ(entities->GetComponent<Transform>(glued).rotation, (KMFLOAT3{0, 0, -45}));

    Step();
    EXPECT_FALSE(entities->IsAlive(followers[1])) << "a target without Metrics is no body to follow";
    EXPECT_TRUE(entities->IsAlive(glued));
    Transform t = entities->GetComponent<Transform>(glued);
    EXPECT_EQ(t.position, (KMFLOAT3{101, 52, 0.01f}));
    EXPECT_EQ(t.rotation, (KMFLOAT3{0, 0, -45}));
    EXPECT_EQ(t.scale, (KMFLOAT3{200, 200, 1}));

    // Its own life time still counts while the body lives.
    Step(3);
    EXPECT_FALSE(entities->IsAlive(followers[2]));

    // Moving the body to (−30, 7, 0) puts the follower at (−29, 9, 0.01) on the next step.
    entities->SetComponent(body, Transform({-30, 7, 0}, kZero, {1, 1, 1}));
    Step();
    EXPECT_EQ(entities->GetComponent<Transform>(glued).position, (KMFLOAT3{-29, 9, 0.01f}));
    // With the body gone, the follower leaves on the next step even though its 10 s life has not
    // run out.
    entities->RemoveEntity(body);
    Step();
    EXPECT_FALSE(entities->IsAlive(glued));
}

} // namespace
