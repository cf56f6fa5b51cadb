// The units' health panels as drawn: the health bar the panel lays behind its
// frame shows at full brightness through the frame's window, bright green for
// the player's units and red for the enemies', and a hurt unit's bar shows
// its dark back above the fill.
#include "LevelEntry.h"

#include "game/level/HUDSystem.h"
#include "game/level/SpawnerSystem.h"

#include "kv/board/CharacterData.h"
#include "kv/board/Stats.h"
#include "kv/render/Camera.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

using namespace KV;
using namespace KV::COMPONENT;
using namespace leveltest;

namespace {

using Rgb = std::array<int, 3>;

std::string Show(const Rgb& c)
{
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

bool BrightGreen(const Rgb& c) { return c[1] >= 140 && c[1] - c[0] >= 60 && c[1] - c[2] >= 40; }
bool BrightRed(const Rgb& c) { return c[0] >= 150 && c[0] - c[1] >= 70 && c[0] - c[2] >= 70; }
bool Dark(const Rgb& c) { return std::max({c[0], c[1], c[2]}) <= 70; }

class UnitPanelDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.HasContext());
        testing::internal::CaptureStdout();
        game.Start(3);
        game.EnterPastTheCard(kLevel1);
        entities = game.GetWorld().GetSystem<EntityManager>();
    }
    void TearDown() override { testing::internal::GetCapturedStdout(); }

    // The drawn colour at a world point, seen through the level's camera (a
    // plain orthographic view of its width and height about its position).
    std::optional<Rgb> DrawnAt(float x, float y)
    {
        EntityQuery cameras{With<Camera>(), With<Transform>()};
        entities->RefreshQuery(cameras);
        if (cameras.GetEntities().empty())
            return std::nullopt;
        const Camera camera = cameras.GetComponents<Camera>().front();
        const Transform eye = cameras.GetComponents<Transform>().front();
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        const int px = viewport[0] + static_cast<int>((0.5f + (x - eye.position.x) / camera.Width) * static_cast<float>(viewport[2]));
        const int py = viewport[1] + static_cast<int>((0.5f + (y - eye.position.y) / camera.Height) * static_cast<float>(viewport[3]));
        if (px < viewport[0] || py < viewport[1] || px >= viewport[0] + viewport[2] || py >= viewport[1] + viewport[3])
            return std::nullopt;
        unsigned char rgba[4] = {};
        glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return Rgb{rgba[0], rgba[1], rgba[2]};
    }

    // A point of a panel's health bar: across its middle, `up` of the way
    // from the bar's bottom to its top (as built, at full health).
    std::optional<Rgb> BarAt(const HudEntry& entry, float up)
    {
        const WorldTransform back = entities->GetComponent<WorldTransform>(entry.healthBack);
        return DrawnAt(back.position.x + back.scale.x * 0.15f, back.position.y + back.scale.y * (up - 0.5f));
    }

    const HudEntry* EntryOf(Entity unit)
    {
        for (const HudEntry& entry : game.GetWorld().GetSystem<HUDSystem>()->GetEntries())
            if (entry.unit == unit)
                return &entry;
        return nullptr;
    }

    LevelGame game;
    EntityManager* entities = nullptr;
};

TEST_F(UnitPanelDraw, BarsShowBrightThroughTheFrameAndAHurtUnitsShowsItsBackAboveTheFill)
{
    // An enemy well clear of the player's units, in the camera's view.
    EntityQuery cameras{With<Camera>(), With<Transform>()};
    entities->RefreshQuery(cameras);
    ASSERT_FALSE(cameras.GetEntities().empty());
    const Transform eye = entities->GetComponent<Transform>(cameras.GetEntities().front());
    const Entity enemy =
        game.GetWorld().GetSystem<SpawnerSystem>()->SpawnWarrior(eye.position.x + 500.0f, eye.position.y, 20, 4);
    game.Step(3); // its panel built, then attached
    game.GetWorld().Draw();

    int allies = 0, enemies = 0;
    for (const HudEntry& entry : game.GetWorld().GetSystem<HUDSystem>()->GetEntries()) {
        if (!entities->IsAlive(entry.unit) || !entities->IsAlive(entry.healthBack))
            continue;
        const bool ally = entities->GetComponent<CharacterData>(entry.unit).FractionType == 0;
        for (const float up : {0.35f, 0.6f, 0.85f}) {
            const auto c = BarAt(entry, up);
            if (!c)
                continue;
            (ally ? allies : enemies) += 1;
            EXPECT_TRUE(ally ? BrightGreen(*c) : BrightRed(*c))
                << (ally ? "ally" : "enemy") << " bar at " << up << " of its height: " << Show(*c);
        }
    }
    EXPECT_GT(allies, 0) << "no player's unit's bar in view";
    ASSERT_GT(enemies, 0) << "the enemy's bar is not in view";

    // A quarter of its health: the bar's upper part shows the dark back.
    Stats stats = entities->GetComponent<Stats>(enemy);
    stats.CurrentHealth = stats.BaseHealth * 0.25f;
    entities->SetComponent(enemy, stats);
    game.Step(2);
    game.GetWorld().Draw();
    const HudEntry* entry = EntryOf(enemy);
    ASSERT_NE(entry, nullptr);
    const auto low = BarAt(*entry, 0.2f);
    const auto high = BarAt(*entry, 0.8f);
    ASSERT_TRUE(low && high);
    EXPECT_TRUE(BrightRed(*low)) << Show(*low);
    EXPECT_TRUE(Dark(*high)) << Show(*high);
}

} // namespace
