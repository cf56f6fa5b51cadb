// The tile overlay: its settings record read from JSON, and GridTileDrawerSystem
// switching tile sprites in a world.
#include "kv/render/GLTestContext.h"
#include "kv/render/TestImages.h"

#include "kv/app/World.h"
#include "kv/board/GridTile.h"
#include "kv/board/GridTileDrawer.h"
#include "kv/board/GridTileDrawerSystem.h"
#include "kv/core/BoundedCopy.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/ecs/Json.h"
#include "kv/render/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace KV::COMPONENT;
using KV::Entity;

std::string ToJson(const GridTileDrawer& record) {
    std::ostringstream text;
    KV::JsonOutputStream stream(text);
    KV::PrettyWriter writer(stream);
    record.Serialize(writer);
    return text.str();
}

// Reads the text over `start`; `printed` receives what the read reported.
GridTileDrawer FromJson(const std::string& text, GridTileDrawer start, std::string* printed = nullptr) {
    // Parses first and fails the test on bad JSON; stdout is captured only around Deserialize, so
    // `printed` holds just what the read itself wrote. `start` is taken by value, so the caller's
    // record is never changed.
    KV::JsonDocument document;
    document.Parse(text.c_str());
    EXPECT_FALSE(document.HasParseError()) << text;
    testing::internal::CaptureStdout();
    start.Deserialize(document);
    const std::string out = testing::internal::GetCapturedStdout();
    if (printed)
        *printed = out;
    return start;
}

// A plain copy of all eight members, so a test table row can give the expected record as a brace
// list and each field can be compared on its own.
struct DrawerValues {
    bool all, passible, unpassible, character;
    std::string passibleTile, unpassibleTile, enemyTile, friendTile;
};

DrawerValues ValuesOf(const GridTileDrawer& d) {
    return {d.drawAllTiles, d.drawPassibleTiles, d.drawUnpassibleTiles, d.drawCharacterTiles,
            d.passibleTile, d.unpassibleTile,    d.enemyTile,           d.friendTile};
}

// Checks each field separately and tags every failure with `context`, so a failing row of a table
// names itself.
void ExpectValues(const GridTileDrawer& d, const DrawerValues& want, const std::string& context) {
    const DrawerValues got = ValuesOf(d);
    EXPECT_EQ(got.all, want.all) << context;
    EXPECT_EQ(got.passible, want.passible) << context;
    EXPECT_EQ(got.unpassible, want.unpassible) << context;
    EXPECT_EQ(got.character, want.character) << context;
    EXPECT_EQ(got.passibleTile, want.passibleTile) << context;
    EXPECT_EQ(got.unpassibleTile, want.unpassibleTile) << context;
    EXPECT_EQ(got.enemyTile, want.enemyTile) << context;
    EXPECT_EQ(got.friendTile, want.friendTile) << context;
}

// Counts newline characters only, so a message printed without a final newline counts as zero
// lines.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(GridTileDrawerJson, DefaultsAndRoundTrip) {
    const GridTileDrawer d;
    ExpectValues(d,
                 {true, true, true, false, "Resources\\Textures\\Grid\\GT_Passable.png",
                  "Resources\\Textures\\Grid\\GT_Unpassable.png", "Resources\\Textures\\Grid\\GT_Enemy.png",
                  "Resources\\Textures\\Grid\\GT_Friend.png"},
                 "default");

    // Differs from the defaults at least in the passible flag and the enemy path, so a read that
    // fell back to defaults would fail the comparison.
    GridTileDrawer custom(false, true);
    custom.drawPassibleTiles = false;
    // CopyBounded writes into the record's fixed-size path buffer. ReadTable's long-path case
    // shows longer text is cut to 255 bytes.
    KV::CopyBounded(custom.enemyTile, "red.png");
    KV::JsonDocument document;
    const std::string text = ToJson(custom);
    document.Parse(text.c_str());
    // Member names are collected in document order, so the comparison below also fixes the order
    // the writer emits the keys in.
    std::vector<std::string> keys;
    for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it)
        keys.emplace_back(it->name.GetString());
    EXPECT_EQ(keys, (std::vector<std::string>{"drawAllTiles", "drawPassibleTiles", "drawUnpassibleTiles",
                                              "drawCharacterTiles", "passibleTile", "unpassibleTile", "enemyTile",
                                              "friendTile"}));
    // A record written by Serialize must read back without any diagnostic output.
    std::string printed;
    const GridTileDrawer back = FromJson(text, GridTileDrawer(), &printed);
    EXPECT_EQ(printed, "");
    ExpectValues(back, ValuesOf(custom), "round trip");
}

TEST(GridTileDrawerJson, ReadTable) {
    // 300 bytes, which is past the 255-byte limit, so the expected path is the first 255 'p's.
    const std::string longPath(300, 'p');
    // In the wrong-kinds row, the mistyped passibleTile and friendTile fall back to these default
    // paths. Paths that are simply missing become empty instead.
    const std::string passable = GridTileDrawer::DefaultPassibleTile;
    const std::string friendly = GridTileDrawer::DefaultFriendTile;
    struct Case {
        const char* name;
        std::string json;
        DrawerValues want;
        int lines; // diagnostic lines printed
    };
    const Case cases[] = {
        // Missing keys: flags take their defaults, paths become empty (not the default paths).
        {"empty object", "{}", {true, true, true, false, "", "", "", ""}, 0},
        {"some keys",
         R"({"drawAllTiles": false, "drawCharacterTiles": true, "enemyTile": "e.png"})",
         {false, true, true, true, "", "", "e.png", ""},
         0},
        // Wrong kinds: one line for the record, each member at its default.
        {"wrong kinds",
         R"({"drawAllTiles": 0, "drawCharacterTiles": "yes", "passibleTile": 5, "friendTile": [], "enemyTile": "e.png"})",
         {true, true, true, false, passable, "", "e.png", friendly},
         1},
        // Longer paths are cut to 255 bytes with the terminator kept.
        {"long path", R"({"unpassibleTile": ")" + longPath + R"("})",
         {true, true, true, false, "", longPath.substr(0, 255), "", ""},
         0},
    };
    // Every row reads over the same non-default start record, so any field the read leaves
    // untouched shows up as a mismatch.
    for (const Case& c : cases) {
        std::string printed;
        // Start from a record unlike the defaults: nothing of it may survive.
        GridTileDrawer start(false, true);
        start.drawPassibleTiles = false;
        start.drawUnpassibleTiles = false;
        const GridTileDrawer read = FromJson(c.json, start, &printed);
        ExpectValues(read, c.want, c.name);
        // The captured output is appended to the failure message so the unexpected diagnostic can
        // be read.
        EXPECT_EQ(Lines(printed), c.lines) << c.name << ": " << printed;
    }
}

// A root that is not an object leaves every field as it was and prints a single line.
TEST(GridTileDrawerJson, NonObjectKeepsTheRecord) {
    std::string printed;
    GridTileDrawer start(false, true);
    const GridTileDrawer read = FromJson("[1, 2]", start, &printed);
    ExpectValues(read, ValuesOf(start), "array");
    EXPECT_EQ(Lines(printed), 1);
}

// The overlay in a world that holds the system; tile sprites are real Renderers.
class GridTileOverlay : public KV::test::GLTest {
protected:
    // Sets up the GL context before the world. GridTile and Renderer are registered before the
    // system is added, and the colour files are written to disk so Tex() names real textures.
    void SetUp() override {
        GLTest::SetUp();
        world = std::make_unique<KV::World>();
        store = world->GetSystem<KV::EntityManager>();
        store->RegisterComponent<GridTile>();
        store->RegisterComponent<Renderer>();
        system = world->AddSystem<KV::GridTileDrawerSystem>();
        // Flat colours, one per kind of tile, and the sprite's own.
        WriteFile("green.bmp", KV::test::MakeBmp(2, 2, 0, 255, 0));
        WriteFile("grey.bmp", KV::test::MakeBmp(2, 2, 128, 128, 128));
        WriteFile("red.bmp", KV::test::MakeBmp(2, 2, 0, 0, 255));
        WriteFile("blue.bmp", KV::test::MakeBmp(2, 2, 255, 0, 0));
        WriteFile("yellow.bmp", KV::test::MakeBmp(2, 2, 0, 255, 255));
        WriteFile("start.bmp", KV::test::MakeBmp(2, 2, 255, 255, 255));
    }

    // The asset name of one of the colours ("" stays empty).
    std::string Tex(const std::string& colour) const { return colour.empty() ? "" : AssetName(colour + ".bmp"); }
    // Resets the world, with its Renderer components, before GLTest::TearDown runs.
    void TearDown() override {
        world.reset();
        GLTest::TearDown();
    }

    // Gives each path its own colour, so a sprite's texture shows which rule picked it. Drawing of
    // unpassable tiles is off, so those tiles come out disabled.
    GridTileDrawer Drawer() const {
        GridTileDrawer d(true, true);
        d.drawPassibleTiles = true;
        d.drawUnpassibleTiles = false;
        KV::CopyBounded(d.passibleTile, Tex("green"));
        KV::CopyBounded(d.unpassibleTile, Tex("grey"));
        KV::CopyBounded(d.enemyTile, Tex("red"));
        KV::CopyBounded(d.friendTile, Tex("blue"));
        return d;
    }

    // Each tile starts with the "start" texture, so a tile that no rule touches still shows it
    // after an update.
    Entity Tile(std::uint8_t pathfinding, std::uint8_t fraction, std::uint8_t terrain) {
        GridTile tile;
        tile.PathfindingType = pathfinding;
        tile.FractionType = fraction;
        tile.TerrainType = terrain;
        return store->CreateEntity(tile, Renderer(Tex("start")));
    }

    // `store` and `system` point into `world`; they are valid only between SetUp and TearDown.
    std::unique_ptr<KV::World> world;
    KV::EntityManager* store = nullptr;
    KV::GridTileDrawerSystem* system = nullptr;
};

// The system must sit in group 3 and also be listed in the world's group 3. A GridTileDrawer can
// be created as a component.
TEST_F(GridTileOverlay, CreatedInGroupThreeWithItsRecord) {
    EXPECT_EQ(system->GetGroup(), 3);
    const auto& group = world->GetGroup(3);
    EXPECT_NE(std::find(group.begin(), group.end(), system), group.end());
    const Entity e = store->CreateEntity(GridTileDrawer());
    EXPECT_TRUE(store->HasComponent<GridTileDrawer>(e));
}

TEST_F(GridTileOverlay, RulesPerTile) {
    struct Case {
        const char* name;
        std::uint8_t pathfinding, fraction, terrain;
        bool enabled;
        const char* texture;
    };
    // Passable 0 / blocked 1; sides 0 player, 1 enemy, 2 none; terrain 0 unpassable, 1 empty.
    const Case cases[] = {
        {"passable", 0, 2, 1, true, "green"},
        {"passable on unpassable terrain", 0, 2, 0, false, "grey"},
        {"blocked by terrain", 1, 2, 0, false, "grey"},
        {"player unit", 1, 0, 1, true, "blue"},
        {"enemy unit", 1, 1, 1, true, "red"},
        {"side outside the names counts as enemy", 1, 7, 1, true, "red"},
        {"player on passable unpassable terrain", 0, 0, 0, true, "blue"},
        {"no rule", 1, 2, 1, true, "start"},
    };
    // Tiles are created in case order, so tiles[i] belongs to cases[i].
    std::vector<Entity> tiles;
    for (const Case& c : cases)
        tiles.push_back(Tile(c.pathfinding, c.fraction, c.terrain));
    // The drawer is added after the tiles; one UpdateStep applies it. As the rows show, side beats
    // terrain ("player on passable unpassable terrain" turns blue), and unpassable terrain beats a
    // passable flag (grey, disabled).
    store->CreateEntity(Drawer());
    world->UpdateStep();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Renderer r = store->GetComponent<Renderer>(tiles[i]);
        EXPECT_EQ(r.enabled, cases[i].enabled) << cases[i].name;
        EXPECT_EQ(std::string(r.texture), Tex(cases[i].texture)) << cases[i].name;
    }

    // Hiding characters hides exactly the occupied tiles.
    GridTileDrawer hidden = Drawer();
    // Only the character flag differs from Drawer(), so any tile whose state changes is an
    // occupied one.
    hidden.drawCharacterTiles = false;
    // Only one drawer exists, so the front of the query is it.
    KV::EntityQuery drawers{KV::With<GridTileDrawer>()};
    store->RefreshQuery(drawers);
    store->SetComponent(drawers.GetEntities().front(), hidden);
    world->UpdateStep();
    // tiles[3] and tiles[4] are the player and enemy rows; tiles[0] is the passable row and must
    // stay shown.
    EXPECT_FALSE(store->GetComponent<Renderer>(tiles[3]).enabled);
    EXPECT_FALSE(store->GetComponent<Renderer>(tiles[4]).enabled);
    EXPECT_TRUE(store->GetComponent<Renderer>(tiles[0]).enabled);
}

// With drawAllTiles false, every sprite is disabled and its texture cleared, including the tile
// that no rule would touch.
TEST_F(GridTileOverlay, DrawAllTilesFalseHidesEverySprite) {
    const Entity passable = Tile(0, 2, 1);
    const Entity untouched = Tile(1, 2, 1);
    const Entity enemy = Tile(1, 1, 1);
    GridTileDrawer d = Drawer();
    d.drawAllTiles = false;
    store->CreateEntity(d);
    world->UpdateStep();
    for (const Entity e : {passable, untouched, enemy}) {
        const Renderer r = store->GetComponent<Renderer>(e);
        EXPECT_FALSE(r.enabled);
        EXPECT_STREQ(r.texture, "");
    }
}

// Without any drawer, an update leaves the sprite's texture as it was.
TEST_F(GridTileOverlay, NothingWithoutDrawerOrSprites) {
    const Entity tile = Tile(0, 2, 1);
    world->UpdateStep();
    EXPECT_EQ(std::string(store->GetComponent<Renderer>(tile).texture), Tex("start"));

    // A drawer but tiles without sprites: nothing to do, nothing breaks.
    store->RemoveEntity(tile);
    // This tile has no Renderer; the update must neither fail on it nor give it one.
    GridTile bare;
    const Entity spriteless = store->CreateEntity(bare);
    store->CreateEntity(Drawer());
    world->UpdateStep();
    EXPECT_FALSE(store->HasComponent<Renderer>(spriteless));
}

// With two drawers, the tile follows the one the query lists first. That is checked against the
// query's front, not against creation order.
TEST_F(GridTileOverlay, OnlyTheFirstDrawerCounts) {
    const Entity tile = Tile(0, 2, 1);
    GridTileDrawer other = Drawer();
    other.drawPassibleTiles = false;
    KV::CopyBounded(other.passibleTile, Tex("yellow"));
    store->CreateEntity(Drawer());
    store->CreateEntity(other);
    world->UpdateStep();

    KV::EntityQuery drawers{KV::With<GridTileDrawer>()};
    store->RefreshQuery(drawers);
    ASSERT_EQ(drawers.GetEntities().size(), 2u);
    const GridTileDrawer first = store->GetComponent<GridTileDrawer>(drawers.GetEntities().front());
    const Renderer r = store->GetComponent<Renderer>(tile);
    EXPECT_STREQ(r.texture, first.passibleTile);
    EXPECT_EQ(r.enabled, first.drawPassibleTiles);
}

} // namespace
