// Each unit's picking box against the figure it shows: the opaque pixels of
// the first frame of its starting clip, read back from its texture and placed
// over its quad. The player's units come from a level scene, the enemies from
// the spawner and from the board's summons, as the game makes them.
#include "kv/render/WorldTest.h"

#include "game/level/BossHudSystem.h"
#include "game/level/SpawnerSystem.h"

#include "kv/app/World.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/CharacterData.h"
#include "kv/board/PathfindingSystem.h"
#include "kv/ecs/EntityManager.h"
#include "kv/physics/AABB.h"
#include "kv/physics/PhysicsSystem.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/Renderer.h"
#include "kv/render/ResourceManager.h"
#include "kv/render/Texture.h"
#include "kv/sprite/SpriteClipLibrary.h"
#include "kv/sprite/SpriteSheetAnimation.h"
#include "kv/sprite/SpriteSheetSystem.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformSystem.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

// A spawner's member function as a plain function: calls through a member
// pointer held in a table read `this` from the wrong stack slot in GCC 12's
// AddressSanitizer build.
template <Entity (SpawnerSystem::*Spawn)(float, float, std::int32_t, std::int32_t)>
Entity CallSpawn(SpawnerSystem& spawner, float x, float y, std::int32_t column, std::int32_t row)
{
    return (spawner.*Spawn)(x, y, column, row);
}


struct Box {
    float left, bottom, right, top;
    float Width() const { return right - left; }
    float Height() const { return top - bottom; }
};

std::string Describe(const Box& b)
{
    std::ostringstream out;
    out << "[" << b.left << ", " << b.bottom << " .. " << b.right << ", " << b.top << "]";
    return out.str();
}

class PickingBoxes : public test::WorldTest {
protected:
    static void SetUpTestSuite()
    {
        GLTest::SetUpTestSuite();
        ResourceManager::Instance().GetMeshRegistry().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    }

    void SetUp() override
    {
        WorldTest::SetUp();
        world->AddSystem<TransformSystem>();
        world->AddSystem<CameraSystem>();
        world->AddSystem<RenderSystem>();
        world->AddSystem<SpriteSheetSystem>();
        world->AddSystem<PhysicsSystem>();
        world->AddSystem<PathfindingSystem>();
        board = world->AddSystem<BoardSystem>();
        spawner = world->AddSystem<SpawnerSystem>();
        world->AddSystem<BossHudSystem>(); // the bosses' tag
        world->LoadScene("Resources\\Scenes\\Level1.scene");
        world->UpdateStep(); // the board's graph
    }

    // The opaque pixels of the frame the unit starts with, as a box in the
    // quad's own units around the unit's position (the first row of the
    // sheet at the top; the figure's x as the picture has it).
    std::optional<Box> Figure(Entity unit) const
    {
        const Renderer renderer = entities->GetComponent<Renderer>(unit);
        const SpriteSheetAnimation animation = entities->GetComponent<SpriteSheetAnimation>(unit);
        const Transform transform = entities->GetComponent<Transform>(unit);
        const std::vector<SpriteClip>* clips = SpriteClipLibrary::Instance().FindClips(animation.spriteSheetId);
        if (clips == nullptr)
            return std::nullopt;
        const auto clip = std::find_if(clips->begin(), clips->end(), [&](const SpriteClip& c) {
            return std::strncmp(c.name, animation.currentClip, SpriteClip::NameSize) == 0;
        });
        if (clip == clips->end() || clip->frames.empty())
            return std::nullopt;
        const SpriteFrame frame = clip->frames.front();
        const Texture* texture = ResourceManager::Instance().GetTexture(renderer.texture);
        if (texture == nullptr)
            return std::nullopt;
        const int w = texture->GetWidth(), h = texture->GetHeight();
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
        glBindTexture(GL_TEXTURE_2D, texture->GetId());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());

        const int x0 = static_cast<int>(std::lround(std::min(frame.X, frame.X + frame.Width) * w));
        const int y0 = static_cast<int>(std::lround(frame.Y * h));
        const int cw = static_cast<int>(std::lround(std::abs(frame.Width) * w));
        const int ch = static_cast<int>(std::lround(frame.Height * h));
        int minX = cw, maxX = -1, minY = ch, maxY = -1;
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                if (rgba[(static_cast<std::size_t>(y0 + y) * w + x0 + x) * 4 + 3] > 128) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        if (maxX < 0)
            return std::nullopt;
        const float sx = transform.scale.x / static_cast<float>(cw);
        const float sy = transform.scale.y / static_cast<float>(ch);
        return Box{(static_cast<float>(minX) - cw / 2.0f) * sx, (ch / 2.0f - static_cast<float>(maxY + 1)) * sy,
                   (static_cast<float>(maxX + 1) - cw / 2.0f) * sx, (ch / 2.0f - static_cast<float>(minY)) * sy};
    }

    Box Picking(Entity unit) const
    {
        const AABB box = entities->GetComponent<AABB>(unit);
        return {box.PositionOffset.x - box.HalfWidth, box.PositionOffset.y - box.HalfHeight,
                box.PositionOffset.x + box.HalfWidth, box.PositionOffset.y + box.HalfHeight};
    }

    // The box covers the figure's body (the figure without a tenth of its
    // size on each side) and reaches no further than a tenth of its size
    // beyond the figure. The pictures are drawn as they are (the player's
    // units face right, the enemies left, as in their sheets).
    void ExpectFits(Entity unit, const std::string& what) const
    {
        SCOPED_TRACE(what);
        const std::optional<Box> figure = Figure(unit);
        ASSERT_TRUE(figure.has_value()) << "no frame to compare with";
        const Box pick = Picking(unit);
        const float mx = figure->Width() / 10.0f, my = figure->Height() / 10.0f;
        const Box& f = *figure;
        const bool fits = pick.left <= f.left + mx && pick.right >= f.right - mx && pick.bottom <= f.bottom + my &&
                          pick.top >= f.top - my && pick.left >= f.left - mx && pick.right <= f.right + mx &&
                          pick.bottom >= f.bottom - my && pick.top <= f.top + my;
        EXPECT_TRUE(fits) << "picking box " << Describe(pick) << " figure " << Describe(*figure);
    }

    std::vector<Entity> Units() const
    {
        EntityQuery query{With<CharacterData>(), With<AABB>(), With<Renderer>(), With<SpriteSheetAnimation>()};
        entities->FillQuery(query);
        return query.GetEntities();
    }

    BoardSystem* board = nullptr;
    SpawnerSystem* spawner = nullptr;
};

TEST_F(PickingBoxes, ThePlayersUnitsOfTheLevelScenes)
{
    const std::vector<Entity> units = Units();
    ASSERT_EQ(units.size(), 2u);
    for (const Entity unit : units)
        ExpectFits(unit, std::string("player class ") +
                             std::to_string(entities->GetComponent<CharacterData>(unit).ClassType));
}

TEST_F(PickingBoxes, EachEnemyAsTheSpawnerMakesIt)
{
    const struct {
        const char* name;
        Entity (*spawn)(SpawnerSystem&, float, float, std::int32_t, std::int32_t);
    } kinds[] = {{"warrior", &CallSpawn<&SpawnerSystem::SpawnWarrior>},
                 {"healer", &CallSpawn<&SpawnerSystem::SpawnHealer>},
                 {"crossbow man", &CallSpawn<&SpawnerSystem::SpawnCrossbowMan>},
                 {"cavalry", &CallSpawn<&SpawnerSystem::SpawnCavalry>},
                 {"boss", &CallSpawn<&SpawnerSystem::SpawnBoss>}};
    std::int32_t row = 0;
    for (const auto& kind : kinds) {
        const Entity unit = kind.spawn(*spawner, 0.0f, 0.0f, 20, row++);
        ExpectFits(unit, kind.name);
    }
}

TEST_F(PickingBoxes, EachEnemyAsTheBoardSummonsIt)
{
    const std::size_t before = Units().size();
    for (std::uint8_t classType = 0; classType < 4; ++classType)
        board->SummonUnit(classType, 18, classType, 13, false);
    world->UpdateStep();
    const std::vector<Entity> units = Units();
    ASSERT_EQ(units.size(), before + 4);
    for (std::size_t i = before; i < units.size(); ++i)
        ExpectFits(units[i], std::string("summoned class ") +
                                 std::to_string(entities->GetComponent<CharacterData>(units[i]).ClassType));
}

} // namespace
