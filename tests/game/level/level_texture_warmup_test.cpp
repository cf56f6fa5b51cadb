// Entering a level loads every picture its units and effects can switch to, so
// that none is read and uploaded in the middle of the battle.
#include "LevelEntry.h"

#include "game/level/LevelTextureWarmup.h"

#include "kv/render/ResourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace leveltest;

bool Holds(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(LevelTextureWarmup, EnteringALevelLoadsEveryPictureItsUnitsAndEffectsCanSwitchTo)
{
    struct Case {
        const char* level;
        std::vector<std::string> expected; // among others
    };
    const std::vector<Case> cases = {
        // The impaler's moves, and its cavalry's charge.
        {kLevel2,
         {"Resources\\Textures\\Characters\\Enemy\\Drsak\\DraskRainSpear.dds",
          "Resources\\Textures\\Characters\\Enemy\\Drsak\\DraskSpikeGround.dds",
          "Resources\\Textures\\Characters\\Enemy\\Calvalry\\Cavalry_Charge.dds",
          "Resources\\Textures\\Characters\\Player\\Warrior\\Warrior_Attack.dds",
          "Resources\\Textures\\VFX\\EnemySlash.dds"}},
        // The necromancer's summon, and the cavalry it may bring.
        {kLevel1,
         {"Resources\\Textures\\Characters\\Enemy\\Necromancer\\NecromancerSummon.dds",
          "Resources\\Textures\\Characters\\Enemy\\Calvalry\\Cavalry_Charge.dds",
          "Resources\\Textures\\Characters\\Enemy\\CrossbowMan\\CrossbowmanAtk.dds",
          "Resources\\Textures\\VFX\\Summon.dds"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelGame game;
        ASSERT_TRUE(game.HasContext());
        game.Start(7);
        KV::ResourceManager::Instance().GetTextureCache().Clear();
        EnterLevel(game.GetWorld(), c.level);

        const std::vector<std::string> names =
            LevelTextureWarmup::Collect(*game.GetWorld().GetSystem<KV::EntityManager>());
        for (const std::string& name : c.expected)
            EXPECT_TRUE(Holds(names, name)) << name;
        // Each is on the card already: asking for them loads nothing.
        KV::TextureCache& cache = KV::ResourceManager::Instance().GetTextureCache();
        const std::uint64_t before = cache.GetChangeCount();
        for (const std::string& name : names)
            EXPECT_NE(cache.GetOrLoad(name), nullptr) << name;
        EXPECT_EQ(cache.GetChangeCount(), before);
    }
}

} // namespace
