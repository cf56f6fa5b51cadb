// Floating texts: motion and life under DamageUISystem, and the JSON record.
#include "CombatWorld.h"

#include "kv/combat/DamageUIData.h"
#include "kv/text/Font.h"

#include <cmath>
#include <limits>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

using FloatingText = test::CombatWorld;

// Builds a Miss text with a life of 1 s and a rise of 75 units per second. It needs all three
// components, since the test below shows that an entity without a Font is left alone.
Entity AddMiss(EntityManager& entities, const KMFLOAT3& at) {
    return entities.CreateEntity(Transform(at, {0, 0, 0}, {0.5f, 0.5f, 0.5f}),
                                 Font("Resources\\Fonts\\arial.ttf", "Miss", {1, 0, 0, 1}),
                                 DamageUIData(1.0f, {0, 75, 0}));
}

// After 60 steps y is 20 + 75 within 1e-3, and x stays at 10 because the direction's x is zero.
TEST_F(FloatingText, MissRises75UnitsASecondAndGoesAfterOneSecond) {
    const Entity miss = AddMiss(*entities, {10, 20, 0});
    // Sixty float steps of 1/60 s stay just under 1 s: the 61st passes it.
    Step(60);
    ASSERT_TRUE(entities->IsAlive(miss));
    const Transform t = entities->GetComponent<Transform>(miss);
    EXPECT_NEAR(t.position.y, 20.0f + 75.0f, 1e-3f);
    EXPECT_EQ(t.position.x, 10.0f);
    // The flag is still clear while the elapsed life has not yet passed LifeTime.
    EXPECT_FALSE(entities->GetComponent<DamageUIData>(miss).isDead);
    Step();
    EXPECT_FALSE(entities->IsAlive(miss));
}

// Three cases: one frozen by a time scale of zero, one lacking a Font, and one whose record
// already says isDead.
TEST_F(FloatingText, WhatNeverMovesOrAges) {
    const Entity paused = AddMiss(*entities, {0, 0, 0});
    // No Font: not a floating text.
    const Entity bare = entities->CreateEntity(Transform(), DamageUIData(0.0f, {0, 75, 0}));
    // Stored as dead in a scene: never moves and is never removed.
    DamageUIData dead(0.0f, {0, 75, 0});
    dead.isDead = true;
    const Entity stored = entities->CreateEntity(Transform(), Font("", "x"), dead);

    // With a time scale of zero, thirty steps neither move the text nor add to CurrentLife.
    SetTimeScale(0.0);
    Step(30);
    EXPECT_EQ(entities->GetComponent<Transform>(paused).position.y, 0.0f);
    EXPECT_EQ(entities->GetComponent<DamageUIData>(paused).CurrentLife, 0.0f);
    SetTimeScale(1.0);
    // Two real steps would retire a life of 0, yet both the bare entity and the stored one survive
    // unmoved.
    Step(2);
    EXPECT_TRUE(entities->IsAlive(bare));
    EXPECT_EQ(entities->GetComponent<Transform>(bare).position.y, 0.0f);
    EXPECT_TRUE(entities->IsAlive(stored));
    EXPECT_EQ(entities->GetComponent<Transform>(stored).position.y, 0.0f);
}

// DamageUIData{} has a LifeTime of zero. A zero-scaled step does not age it, so only the first
// step with real time removes it.
TEST_F(FloatingText, LifeTimeZeroGoesAtTheFirstRealStep) {
    const Entity e = entities->CreateEntity(Transform(), Font("", "x"), DamageUIData{});
    SetTimeScale(0.0);
    Step();
    EXPECT_TRUE(entities->IsAlive(e));
    SetTimeScale(1.0);
    Step();
    EXPECT_FALSE(entities->IsAlive(e));
}

// --- JSON -------------------------------------------------------------------

std::string Write(const DamageUIData& data) {
    // Serialises one record through the pretty writer into a string.
    std::ostringstream out;
    JsonOutputStream stream(out);
    PrettyWriter writer(stream);
    data.Serialize(writer);
    return out.str();
}

// Starts from a copy of start, so a member that fails to read keeps its value from start. Stdout
// is captured so a test can count the lines Deserialize prints.
DamageUIData Read(const std::string& text, const DamageUIData& start, std::string* printed = nullptr) {
    JsonDocument document;
    document.Parse(text.c_str());
    DamageUIData data = start;
    testing::internal::CaptureStdout();
    data.Deserialize(document);
    const std::string out = testing::internal::GetCapturedStdout();
    if (printed)
        *printed = out;
    return data;
}

// The keys must come out in the order Direction, LifeTime, CurrentLife, isDead.
TEST(DamageUIDataJson, WritesItsKeysInOrderAndReadsThemBack) {
    DamageUIData data(1.25f, {0.1f, 75.0f, -3.0f});
    data.CurrentLife = 0.3f;
    data.isDead = true;
    const std::string text = Write(data);
    const std::size_t direction = text.find("\"Direction\"");
    const std::size_t life = text.find("\"LifeTime\"");
    const std::size_t current = text.find("\"CurrentLife\"");
    const std::size_t dead = text.find("\"isDead\"");
    ASSERT_NE(dead, std::string::npos) << text;
    EXPECT_LT(direction, life);
    EXPECT_LT(life, current);
    EXPECT_LT(current, dead);

    std::string printed;
    // The floats round-trip exactly, and a well-formed record prints nothing.
    const DamageUIData back = Read(text, DamageUIData{}, &printed);
    EXPECT_EQ(back.LifeTime, 1.25f);
    EXPECT_EQ(back.CurrentLife, 0.3f);
    EXPECT_EQ(back.Direction, (KMFLOAT3{0.1f, 75.0f, -3.0f}));
    EXPECT_TRUE(back.isDead);
    EXPECT_TRUE(printed.empty()) << printed;
}

// Each member is judged on its own. In the row with a broken direction, LifeTime 3 and CurrentLife
// 0 are still taken, and in the out-of-range row the direction and flag are read while both floats
// keep their starting values.
TEST(DamageUIDataJson, BrokenMembersKeepTheirValuesWithOneLine) {
    DamageUIData start(2.0f, {1, 2, 3});
    start.CurrentLife = 0.5f;
    struct Row {
        const char* what;
        const char* json;
        float life;
        float current;
        KMFLOAT3 direction;
        bool dead;
    };
    const Row rows[] = {
        {"empty object", "{}", 2.0f, 0.5f, {1, 2, 3}, false},
        {"mistyped", R"({"LifeTime":"1","CurrentLife":true,"Direction":[1,2],"isDead":1})", 2.0f, 0.5f, {1, 2, 3},
         false},
        {"direction not numbers", R"({"LifeTime":3,"CurrentLife":0,"Direction":[1,"a",3],"isDead":false})", 3.0f,
         0.0f, {1, 2, 3}, false},
        // Beyond a float: it would turn into infinity and could not be saved again.
        {"out of float range", R"({"LifeTime":1e300,"CurrentLife":-1e39,"Direction":[0,75,0],"isDead":true})", 2.0f,
         0.5f, {0, 75, 0}, true},
        {"not an object", "[1,2,3]", 2.0f, 0.5f, {1, 2, 3}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string printed;
        const DamageUIData got = Read(row.json, start, &printed);
        EXPECT_EQ(got.LifeTime, row.life);
        EXPECT_EQ(got.CurrentLife, row.current);
        EXPECT_EQ(got.Direction, row.direction);
        EXPECT_EQ(got.isDead, row.dead);
        // Exactly one line per record, even when all four members are wrong, as in the mistyped
        // row.
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        EXPECT_NE(printed.find("DamageUIData"), std::string::npos) << printed;
    }
    // Only true sets the flag: false leaves a set flag alone.
    DamageUIData dead = start;
    dead.isDead = true;
    EXPECT_TRUE(Read(R"({"LifeTime":1,"CurrentLife":0,"Direction":[0,0,0],"isDead":false})", dead).isDead);
}

} // namespace
