// Where a player aims at a unit, the picking finds it. Each kind of unit is
// made as the game makes it (the player's two from a level scene, each enemy
// template by the spawner, each summoned class by the board), drawn alone
// through the level's camera, and the pixels its picture covers are read back
// from the window. The mouse is then put, through the world's input, over the
// middle of those pixels (the figure's body) and a figure's height above its
// head, and the picking system itself must find the unit under the first
// point and not under the second. Standing in its idle clip, the unit is
// also found with the mouse on the figure's middle column anywhere from its
// feet to its head (a tenth, half and 0.85 of its height above its lowest
// pixel), and not a quarter of its height above its head. The picking tests
// the unit's position plus or minus the box's half extents, without the
// box's offset.
#include "kv/render/GLTestContext.h"

#include "game/level/BossHudSystem.h"
#include "game/level/SpawnerSystem.h"

#include "kv/app/Input.h"
#include "kv/app/World.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/CharacterData.h"
#include "kv/board/PathfindingSystem.h"
#include "kv/board/UnitTypes.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/Disabled.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/gui/PickingEvents.h"
#include "kv/gui/PickingSystem.h"
#include "kv/physics/AABB.h"
#include "kv/physics/PhysicsSystem.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/FrameGrab.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/Renderer.h"
#include "kv/render/ResourceManager.h"
#include "kv/sprite/AssetTables.h"
#include "kv/sprite/SpriteSheetAnimation.h"
#include "kv/sprite/SpriteSheetSystem.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformSystem.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>
#include <memory>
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

// The entities under the cursor in the last step, as the picking reports them.
class HoverLog : public ComponentSystem {
public:
    void OnCreate(std::uint32_t) override { eventManager->Subscribe(this, &HoverLog::OnHovered); }
    void OnUpdate() override {}
    void OnHovered(KV::EVENT::OnEntitiesHoveredEvent* event)
    {
        hovered.insert(hovered.end(), event->entities.begin(), event->entities.end());
    }

    std::vector<Entity> hovered;
};

// The window pixels a unit's picture covers: its box on the screen (client
// pixels, top left origin) and the middle of its mass.
struct Figure {
    int left = 0, top = 0, right = 0, bottom = 0; // inclusive
    int centreX = 0, centreY = 0;
    int middleColumn = 0; // the median column of its pixels
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

std::string Describe(const Figure& f)
{
    std::ostringstream out;
    out << "figure x " << f.left << ".." << f.right << ", y " << f.top << ".." << f.bottom << ", middle ("
        << f.centreX << ", " << f.centreY << "), middle column " << f.middleColumn;
    return out.str();
}

class PickingBoxes : public test::GLTest {
protected:
    static void SetUpTestSuite()
    {
        GLTest::SetUpTestSuite();
        ResourceManager::Instance().GetMeshRegistry().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    }

    void SetUp() override
    {
        GLTest::SetUp();
        SetTimeScale(1.0);
        world = std::make_unique<World>(context.get());
        entities = world->GetSystem<EntityManager>();
        SetMouseButtons(0);
        SetMousePosition(0, 0);
        world->AddSystem<TransformSystem>();
        world->AddSystem<CameraSystem>();
        world->AddSystem<RenderSystem>();
        world->AddSystem<SpriteSheetSystem>();
        world->AddSystem<PhysicsSystem>();
        world->AddSystem<PathfindingSystem>();
        board = world->AddSystem<BoardSystem>();
        spawner = world->AddSystem<SpawnerSystem>();
        world->AddSystem<BossHudSystem>(); // the bosses' tag
        world->AddSystem<PickingSystem>();
        hovers = world->AddSystem<HoverLog>();
        grab = world->AddSystem<test::FrameGrab>();
        // The application's GL state.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        world->LoadScene("Resources\\Scenes\\Level1.scene");
        world->UpdateStep(); // the board's graph
        // Game time stands still from here: every unit keeps the clip and
        // the frame it starts with, and its place, while the mouse moves.
        SetTimeScale(0.0);
        EntityQuery cameras{With<Camera>()};
        entities->FillQuery(cameras);
        ASSERT_EQ(cameras.GetEntities().size(), 1u);
        camera = cameras.GetEntities().front();
    }

    void TearDown() override
    {
        SetMouseButtons(0);
        world.reset();
        SetTimeScale(1.0);
        GLTest::TearDown();
    }

    std::vector<Entity> Units() const
    {
        EntityQuery query{With<CharacterData>(), With<AABB>(), With<Renderer>(), With<SpriteSheetAnimation>()};
        entities->FillQuery(query);
        return query.GetEntities();
    }

    // Only the unit is drawn, with the bottom of its quad on the bottom of
    // the camera's view, in the middle of its width: the whole figure and a
    // figure's height above it are in the view.
    void ShowAlone(Entity unit)
    {
        EntityQuery drawn{With<Renderer>()};
        entities->FillQuery(drawn);
        for (const Entity e : drawn.GetEntities()) {
            const bool hidden = entities->HasComponent<TAG::Disabled>(e);
            if (e == unit && hidden)
                entities->RemoveComponent<TAG::Disabled>(e);
            else if (e != unit && !hidden)
                entities->AddComponent<TAG::Disabled>(e);
        }
        const Camera view = entities->GetComponent<Camera>(camera);
        const Transform at = entities->GetComponent<Transform>(camera);
        Transform transform = entities->GetComponent<Transform>(unit);
        transform.position.x = at.position.x;
        transform.position.y = at.position.y - view.Height / 2.0f + transform.scale.y / 2.0f;
        entities->SetComponent(unit, transform);
        // The step that composes the transform, then one whose picking sees it.
        world->UpdateStep();
        world->UpdateStep();
    }

    // One frame drawn over a clear colour, as read back.
    test::FramePixels DrawOver(float grey)
    {
        Camera view = entities->GetComponent<Camera>(camera);
        view.Color = {grey, grey, grey};
        entities->SetComponent(camera, view);
        world->Draw();
        return *grab;
    }

    // The pixels the unit's picture covers more than half: drawn over black
    // and over white, a pixel moves by what shows through it.
    std::optional<Figure> Drawn()
    {
        const test::FramePixels black = DrawOver(0.0f);
        const test::FramePixels white = DrawOver(1.0f);
        if (black.width == 0 || black.width != white.width || black.height != white.height)
            return std::nullopt;
        Figure figure{black.width, black.height, -1, -1};
        long long sumX = 0, sumY = 0, count = 0;
        std::vector<long long> perColumn(static_cast<std::size_t>(black.width), 0);
        for (int y = 0; y < black.height; ++y)
            for (int x = 0; x < black.width; ++x) {
                const auto b = black.At(x, y), w = white.At(x, y);
                const int through = std::max({w[0] - b[0], w[1] - b[1], w[2] - b[2]});
                if (through >= 128)
                    continue;
                figure.left = std::min(figure.left, x);
                figure.right = std::max(figure.right, x);
                figure.top = std::min(figure.top, y);
                figure.bottom = std::max(figure.bottom, y);
                sumX += x;
                sumY += y;
                ++count;
                ++perColumn[static_cast<std::size_t>(x)];
            }
        if (count == 0)
            return std::nullopt;
        figure.centreX = static_cast<int>(sumX / count);
        figure.centreY = static_cast<int>(sumY / count);
        for (long long before = 0; before + perColumn[static_cast<std::size_t>(figure.middleColumn)] <= count / 2;)
            before += perColumn[static_cast<std::size_t>(figure.middleColumn++)];
        return figure;
    }

    // Whether the picking finds the unit with the mouse at a window pixel.
    bool PickedAt(Entity unit, int x, int y)
    {
        SetMousePosition(x, y);
        hovers->hovered.clear();
        world->UpdateStep();
        return std::find(hovers->hovered.begin(), hovers->hovered.end(), unit) != hovers->hovered.end();
    }

    void ExpectPickedWhereDrawn(Entity unit, const std::string& what)
    {
        SCOPED_TRACE(what);
        ShowAlone(unit);
        const std::optional<Figure> figure = Drawn();
        ASSERT_TRUE(figure.has_value()) << "nothing of the unit is drawn";
        // On its body: the middle of its mass and a twentieth of its size
        // from there each way, so that the middle is not on the box's edge.
        const int stepX = figure->Width() / 20, stepY = figure->Height() / 20;
        const int around[][2] = {{0, 0}, {-stepX, 0}, {stepX, 0}, {0, -stepY}, {0, stepY}};
        for (const auto& [dx, dy] : around)
            EXPECT_TRUE(PickedAt(unit, figure->centreX + dx, figure->centreY + dy))
                << "the pointer on its body at (" << figure->centreX + dx << ", " << figure->centreY + dy
                << ") is refused; " << Describe(*figure);
        const int above = figure->top - figure->Height();
        ASSERT_GE(above, 0) << "the point above the head is out of the window; " << Describe(*figure);
        EXPECT_FALSE(PickedAt(unit, figure->centreX, above))
            << "the pointer a figure's height above its head takes it; " << Describe(*figure);
        ExpectPickedFromFeetToHead(unit);
    }

    // The unit in the first frame of its idle clip, with its texture, facing
    // as it does (the boss enters kneeling in its battle cry).
    void ShowIdle(Entity unit)
    {
        const CharacterData character = entities->GetComponent<CharacterData>(unit);
        Renderer renderer = entities->GetComponent<Renderer>(unit);
        const TexturePathTable paths = CharacterTexturePaths[character.FractionType];
        const std::string_view* texture = paths.Find({character.ClassType, ToByte(ActionType::Idle)});
        ASSERT_NE(texture, nullptr) << "no idle texture";
        renderer.SetTexture(std::string(*texture));
        entities->SetComponent(unit, renderer);
        SpriteSheetAnimation animation = entities->GetComponent<SpriteSheetAnimation>(unit);
        const std::string_view* clip = AnimationStateNames.Find({AnimationState::Idle, character.Direction});
        ASSERT_NE(clip, nullptr) << "no idle clip";
        animation.SetCurrentClip(*clip);
        animation.currentFrame = 0;
        animation.elapsed = 0.0f;
        entities->SetComponent(unit, animation);
    }

    // A player drops a card on whatever part of a figure is seen (in a melee
    // its feet may be all that shows): on its middle column, the pointer near
    // its feet, at its middle and near its head takes the unit, and one a
    // quarter of the figure's height above its head does not.
    void ExpectPickedFromFeetToHead(Entity unit)
    {
        ShowIdle(unit);
        ShowAlone(unit);
        const std::optional<Figure> figure = Drawn();
        ASSERT_TRUE(figure.has_value()) << "nothing of the unit is drawn standing";
        for (const int percent : {10, 50, 85}) {
            const int y = figure->bottom - percent * figure->Height() / 100;
            EXPECT_TRUE(PickedAt(unit, figure->middleColumn, y))
                << "the pointer " << percent << " % of the figure's height above its feet, at ("
                << figure->middleColumn << ", " << y << "), is refused; " << Describe(*figure);
        }
        const int above = figure->top - figure->Height() / 4;
        EXPECT_FALSE(PickedAt(unit, figure->middleColumn, above))
            << "the pointer a quarter of the figure's height above its head, at (" << figure->middleColumn << ", "
            << above << "), takes it; " << Describe(*figure);
    }

    std::unique_ptr<World> world;
    EntityManager* entities = nullptr;
    BoardSystem* board = nullptr;
    SpawnerSystem* spawner = nullptr;
    HoverLog* hovers = nullptr;
    test::FrameGrab* grab = nullptr;
    Entity camera;
};

TEST_F(PickingBoxes, ThePlayersUnitsOfTheLevelScenes)
{
    const std::vector<Entity> units = Units();
    ASSERT_EQ(units.size(), 2u);
    for (const Entity unit : units)
        ExpectPickedWhereDrawn(unit, std::string("player class ") +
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
        ExpectPickedWhereDrawn(unit, kind.name);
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
        ExpectPickedWhereDrawn(units[i], std::string("summoned class ") +
                                             std::to_string(entities->GetComponent<CharacterData>(units[i]).ClassType));
}

} // namespace
