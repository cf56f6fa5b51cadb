// The editor entries of the board and unit records, driven through headless
// ImGui: reflected field orders, combos over byte fields (values beyond their
// names included), action entries with equal labels, texture drops on the
// overlay's paths, and the board's tile generator.
#include "DragDropDriver.h"
#include "kv/render/GLTestContext.h"

#include "kv/board/AIData.h"
#include "kv/board/ActionList.h"
#include "kv/board/CharacterData.h"
#include "kv/board/GridData.h"
#include "kv/board/GridTile.h"
#include "kv/board/GridTileDrawer.h"
#include "kv/board/Movement.h"
#include "kv/board/PathfindingBoard.h"
#include "kv/board/Stats.h"
#include "kv/board/TempGridData.h"
#include "kv/board/TerrainData.h"
#include "kv/ecs/CommandBuffer.h"
#include "kv/ecs/ComponentOps.h"
#include "kv/ecs/EntityEvents.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/SystemData.h"
#include "kv/editor/BoardInspectors.h"
#include "kv/editor/ComponentEditorRegistry.h"
#include "kv/render/Renderer.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <variant>
#include <algorithm>
#include <vector>

namespace {

using namespace KV::COMPONENT;
using KV::ComponentEditorRegistry;
using KV::Entity;

// One level of the ID stack an inspector pushes: an entry index or an open tree node's label.
using ScopeId = std::variant<int, const char*>;

// The ID of the item labelled `label` under the scopes, outermost first; for
// use inside a frame of the test window.
ImGuiID IdIn(const std::vector<ScopeId>& scopes, const char* label) {
    // Pushes each scope the way an inspector does, using the int or string overload that the
    // variant holds. It then hashes the label beneath them and pops the same count, so the
    // caller's ID stack ends unchanged.
    for (const ScopeId& scope : scopes)
        std::visit([](auto id) { ImGui::PushID(id); }, scope);
    const ImGuiID id = ImGui::GetID(label);
    for (std::size_t i = 0; i < scopes.size(); ++i)
        ImGui::PopID();
    return id;
}

// Reflects a value-initialised record and collects its field names in the iteration order of the
// reflected map, which the tests below expect to be the byte order of the names.
template <class T>
std::vector<std::string> ReflectedNames() {
    T record{};
    std::vector<std::string> names;
    for (const auto& [name, field] : TypeErase::Reflect(record))
        names.push_back(name);
    return names;
}

// Each test gets a fresh 512-entity store with every component type the inspectors and the
// generator touch. It is installed as the current manager, and the store-less inspector and
// GenerateGridTiles calls below act on it.
class BoardInspectors : public KV::test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        store = std::make_unique<KV::EntityManager>(&events, 512);
        store->Initialize(nullptr, 512);
        store->RegisterComponent<CharacterData>();
        store->RegisterComponent<TerrainData>();
        store->RegisterComponent<GridData>();
        store->RegisterComponent<Stats>();
        store->RegisterComponent<Movement>();
        store->RegisterComponent<AIData>();
        store->RegisterComponent<ActionList>();
        store->RegisterComponent<GridTile>();
        store->RegisterComponent<GridTileDrawer>();
        store->RegisterComponent<PathfindingBoard>();
        store->RegisterComponent<Transform>();
        store->RegisterComponent<WorldTransform>();
        store->RegisterComponent<LocalToWorld>();
        store->RegisterComponent<Renderer>();
        store->RegisterComponent<Engine::SystemData>();
        KV::SetCurrentEntityManager(store.get());
    }
    void TearDown() override {
        // The current manager is cleared before the store is destroyed, so no pointer to a freed
        // manager stays installed for a later test.
        KV::SetCurrentEntityManager(nullptr);
        store.reset();
        GLTest::TearDown();
    }

    // Opens a tree node of the test window before the frame that draws it.
    static void OpenNode(const std::vector<ScopeId>& scopes, const char* label) {
        // Writing 1 into the current window's state storage under the node's ID marks that tree
        // node open, so the same frame draws its children without a click. It only works inside a
        // frame of the test window, which is why the draw closures call it.
        ImGui::GetStateStorage()->SetInt(IdIn(scopes, label), 1);
    }

    // Moves the mouse down the given column, one frame a step, until the item
    // `id` (of the window `window`) is hovered; its position then.
    static std::optional<ImVec2> Locate(ImGuiFrame& frame, const std::function<void()>& draw,
                                        const std::function<ImGuiID()>& id, float x = 60.0f) {
        // Scans one column from y = 2 in 3-pixel steps with a full frame per step. id is evaluated
        // inside the frame so that it hashes against the window's ID stack, and HoveredId is read
        // only after the frame in which the item was submitted under the mouse.
        for (float y = 2.0f; y < 600.0f; y += 3.0f) {
            frame.MouseAt(ImVec2(x, y), false);
            ImGuiID want = 0;
            frame.Run([&] {
                draw();
                want = id();
            });
            // The want != 0 check keeps a frame where nothing is hovered, and HoveredId is 0, from
            // counting as a match.
            if (GImGui->HoveredId == want && want != 0)
                return ImVec2(x, y);
        }
        return std::nullopt;
    }

    // Uses four frames: hover, press, release, then move away. A click registers on release over
    // the item that saw the press, and the last frame leaves nothing hovered or held before the
    // next step.
    static void Click(ImGuiFrame& frame, const std::function<void()>& draw, ImVec2 at) {
        frame.MouseAt(at, false);
        frame.Run(draw);
        frame.MouseAt(at, true);
        frame.Run(draw);
        frame.MouseAt(at, false);
        frame.Run(draw);
        frame.MouseAt(ImVec2(-100.0f, -100.0f), false);
        frame.Run(draw);
    }

    // Clicks the combo `idOfCombo` open and picks `item` from its list.
    static bool ChooseInCombo(ImGuiFrame& frame, const std::function<void()>& draw,
                              const std::function<ImGuiID()>& idOfCombo, const char* item) {
        // If no scanned point hovers the combo, nothing is clicked and the pick fails.
        const std::optional<ImVec2> combo = Locate(frame, draw, idOfCombo);
        if (!combo)
            return false;
        Click(frame, draw, *combo);
        // The popup is found by the name ImGui gives a combo popup opened while no other popup is
        // open. It must exist and be active after the click, or the combo never opened.
        ImGuiWindow* popup = ImGui::FindWindowByName("##Combo_00");
        if (popup == nullptr || !popup->Active)
            return false;
        // Scans the popup's height 10 pixels in from its left edge, one frame per 3-pixel step,
        // until the entry whose ID is the item label inside the popup is hovered, and then clicks
        // it.
        const float x = popup->Pos.x + 10.0f;
        for (float y = popup->Pos.y + 2.0f; y < popup->Pos.y + popup->Size.y; y += 3.0f) {
            frame.MouseAt(ImVec2(x, y), false);
            frame.Run(draw);
            if (GImGui->HoveredId == popup->GetID(item)) {
                Click(frame, draw, ImVec2(x, y));
                return true;
            }
        }
        return false;
    }

    // The store keeps &events, and members are destroyed in reverse order, so this declaration
    // must stay before store.
    KV::EventManager events;
    std::unique_ptr<KV::EntityManager> store;
};

TEST_F(BoardInspectors, RegisteredEntries) {
    auto& registry = ComponentEditorRegistry::Instance();
    for (const char* name : {"Character Data", "Terrain Data", "Character Grid Data", "Stats", "Movement data",
                             "AI data", "Action List", "Grid Tile", "Grid Tile Drawer", "Pathfinding Board"}) {
        // Each named entry must exist and carry exactly one inspect and one has callback.
        const KV::ComponentEditorEntry* entry = registry.Find(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->inspect.size(), 1u) << name;
        EXPECT_EQ(entry->has.size(), 1u) << name;
    }
    // The field tables' display names are separate strings from the registry keys above, so both
    // are checked.
    EXPECT_EQ(TypeErase::FieldTable<CharacterData>::Get().DisplayName(), "CharacterData");
    EXPECT_EQ(TypeErase::FieldTable<TerrainData>::Get().DisplayName(), "TerrainData");
    EXPECT_EQ(TypeErase::FieldTable<GridData>::Get().DisplayName(), "Grid Data");
    EXPECT_EQ(TypeErase::FieldTable<Stats>::Get().DisplayName(), "Stats Data");
    EXPECT_EQ(TypeErase::FieldTable<Movement>::Get().DisplayName(), "Movement Data");
    EXPECT_EQ(TypeErase::FieldTable<AIData>::Get().DisplayName(), "AI Data");
    EXPECT_EQ(TypeErase::FieldTable<ActionList>::Get().DisplayName(), "Action List");
    // CharacterData's table has no rows, and TempGridData has an empty display name.
    EXPECT_TRUE(TypeErase::FieldTable<CharacterData>::Get().Rows().empty());
    EXPECT_TRUE(TypeErase::FieldTable<TempGridData>::Get().DisplayName().empty());

    // Reflected fields in the byte order of their names.
    EXPECT_EQ(ReflectedNames<GridData>(),
              (std::vector<std::string>{"Clearance", "XOffset", "XPos", "YOffset", "YPos"}));
    EXPECT_EQ(ReflectedNames<Stats>(),
              (std::vector<std::string>{"Base Defence", "Base Health", "Base Mag Att", "Base Phy Att", "Base Range",
                                        "Courage", "Current Health", "Defence", "Faith", "Mag Att", "Phy Att", "Range",
                                        "Stamina", "Variance", "Weight"}));
    EXPECT_EQ(ReflectedNames<Movement>(),
              (std::vector<std::string>{"Attack Speed", "Base speed", "Elapsed Time", "Has Changed Animation Time",
                                        "Movement Speed", "Speed", "Speed Change Timer"}));
    // Reflected entries point into the record itself. Get returns a variant of typed pointers
    // whose held alternative matches the field's type, float for Base Defence and int for Weight.
    Stats stats{};
    EXPECT_EQ(std::get<float*>(TypeErase::Reflect(stats).at("Base Defence")->Get()), &stats.BaseDefence);
    EXPECT_EQ(std::get<int*>(TypeErase::Reflect(stats).at("Weight")->Get()), &stats.Weight);
}

// Add and remove callbacks only queue work into the CommandBuffer, and nothing changes until
// Playback. Although the entity already holds AIData(1.5f), the test expects value-initialised
// AIData fields after the queued add.
TEST_F(BoardInspectors, AddGivesValueInitialisedRecordsWithoutCheck) {
    const Entity unit = store->CreateEntity(AIData(1.5f));
    KV::CommandBuffer commands;
    ComponentEditorRegistry::Instance().Find("AI data")->add.front()(unit, commands);
    ComponentEditorRegistry::Instance().Find("Action List")->add.front()(unit, commands);
    ComponentEditorRegistry::Instance().Find("Grid Tile Drawer")->add.front()(unit, commands);
    commands.Playback(*store);
    const AIData ai = store->GetComponent<AIData>(unit);
    EXPECT_EQ(ai.CurrAction, 0);
    EXPECT_EQ(ai.state, 0);
    EXPECT_FALSE(ai.IsActive);
    EXPECT_EQ(store->GetComponent<ActionList>(unit).Actions.front(), ActionListEntry());
    const GridTileDrawer drawer = store->GetComponent<GridTileDrawer>(unit);
    EXPECT_TRUE(drawer.drawAllTiles);
    EXPECT_FALSE(drawer.drawCharacterTiles);
    EXPECT_STREQ(drawer.passibleTile, GridTileDrawer::DefaultPassibleTile);

    ComponentEditorRegistry::Instance().Find("Pathfinding Board")->remove.front()(unit, commands); // none: nothing
    ComponentEditorRegistry::Instance().Find("AI data")->remove.front()(unit, commands);
    commands.Playback(*store);
    // Only AIData is removed, and the ActionList added by the earlier playback stays.
    EXPECT_FALSE(store->HasComponent<AIData>(unit));
    EXPECT_TRUE(store->HasComponent<ActionList>(unit));
}

// Values beyond their name tables are drawn (their number as the preview)
// without reading past a table; every inspector writes its copy back as it was.
TEST_F(BoardInspectors, OutOfRangeValuesDrawAndWriteBackUnchanged) {
    // Every byte field is set to a value its combo has no name for. bare holds none of these
    // components, so each inspector is also drawn for an entity lacking its record.
    CharacterData character;
    character.FractionType = 2;
    character.ClassType = 200;
    character.Direction = 4;
    TerrainData terrain;
    terrain.TerrainType = 9;
    terrain.TerrainWeight = 1000;
    AIData ai;
    ai.PrevAction = 25;
    ai.CurrAction = 255;
    ai.state = 3;
    ai.TotalTimer = 5.0f;
    ActionList list;
    list.Actions[0] = ActionListEntry(30, 99, true, false, 50.0f);
    GridTile tile;
    tile.Clearance = 200;
    tile.PathfindingType = 2;
    tile.FractionType = 3;
    tile.TerrainType = 6;
    tile.SpecialType = 2;
    const Entity unit = store->CreateEntity(character, terrain, ai, list, tile);
    const Entity bare = store->CreateEntity();

    // Entry 0's tree node is labelled "30", the action number itself, so that label is what must
    // be opened to reach its combos.
    const auto draw = [&] {
        OpenNode({}, "Actions");
        OpenNode({"Actions", 0}, "30");
        for (const Entity e : {bare, unit}) {
            KV::DrawCharacterDataInspector(e);
            KV::DrawTerrainDataInspector(e);
            KV::DrawAIDataInspector(e);
            KV::DrawActionListInspector(e);
            KV::DrawGridTileInspector(e);
        }
    };
    ImGuiFrame frame;
    // The texts the frame renders: each out-of-range combo previews its number.
    std::string shown;
    // LogToBuffer captures the text of the items drawn this frame. Combos log as "{ preview }
    // label" and tree nodes as "> label", and the buffer is copied before LogFinish ends the
    // capture.
    frame.Run([&] {
        ImGui::LogToBuffer();
        draw();
        shown = GImGui->LogBuffer.c_str();
        ImGui::LogFinish();
    });
    // Each expected block is matched as consecutive lines, so it also pins the order in which
    // those combos are drawn.
    for (const char* text : {"{ 2 } Fraction Type\n{ 200 } Class Type\n{ 4 } Direction\n{ 9 } Fraction Type\n",
                             "{ 25 } Previous Action\n{ 255 } Current Action\n{ 3 } Current State\n",
                             "> 30\n        { 30 } Action\n        { 99 } Filter\n", "> Invalid action\n",
                             "{ 2 } Grid Type\n{ 3 } Fraction Type\n{ 6 } Terrain Type\n{ 2 } Special Type"})
        EXPECT_NE(shown.find(text), std::string::npos) << text << " in\n" << shown;
    // The entry's node is labelled with its number: its combos were drawn.
    EXPECT_TRUE(Locate(frame, draw, [] { return IdIn({"Actions", 0, "30"}, "Filter"); }).has_value());

    // Drawing alone must leave every record exactly as it was, out-of-range values included, and
    // must not give bare an AIData.
    const CharacterData c = store->GetComponent<CharacterData>(unit);
    EXPECT_EQ(c.FractionType, 2);
    EXPECT_EQ(c.ClassType, 200);
    EXPECT_EQ(c.Direction, 4);
    EXPECT_EQ(store->GetComponent<TerrainData>(unit).TerrainType, 9);
    EXPECT_EQ(store->GetComponent<TerrainData>(unit).TerrainWeight, 1000);
    const AIData a = store->GetComponent<AIData>(unit);
    EXPECT_EQ(a.PrevAction, 25);
    EXPECT_EQ(a.CurrAction, 255);
    EXPECT_EQ(a.state, 3);
    EXPECT_EQ(a.TotalTimer, 5.0f);
    EXPECT_EQ(store->GetComponent<ActionList>(unit).Actions[0], list.Actions[0]);
    const GridTile t = store->GetComponent<GridTile>(unit);
    EXPECT_EQ(t.Clearance, 200);
    EXPECT_EQ(t.PathfindingType, 2);
    EXPECT_EQ(t.FractionType, 3);
    EXPECT_EQ(t.TerrainType, 6);
    EXPECT_EQ(t.SpecialType, 2);
    EXPECT_FALSE(store->HasComponent<AIData>(bare));

    // Choosing from the list of an out-of-range combo stores a valid value.
    ASSERT_TRUE(ChooseInCombo(frame, draw, [] { return IdIn({"Actions", 0, "30"}, "Filter"); }, "Lowest HP"));
    // Choosing "Lowest HP" moves the filter from 99 to 2.
    EXPECT_EQ(store->GetComponent<ActionList>(unit).Actions[0].filter, 2);
    // Current State is found by its bare label, so the AI inspector draws it at the window's top
    // ID level. Choosing "Stun" moves the state from 3 to 1.
    ASSERT_TRUE(ChooseInCombo(frame, draw, [] { return ImGui::GetID("Current State"); }, "Stun"));
    EXPECT_EQ(store->GetComponent<AIData>(unit).state, 1);
}

// Entries 0 and 1 are identical and both show the label "Attack". Each entry's node sits under its
// own index ID, so editing entry 1 must not touch entry 0.
TEST_F(BoardInspectors, EqualActionsEditIndependently) {
    ActionList list;
    list.Actions[0] = ActionListEntry(1, 15, true, false, 0.0f);
    list.Actions[1] = ActionListEntry(1, 15, true, false, 0.0f);
    list.Actions[2] = ActionListEntry(24, 15, false, false, 0.0f);
    const Entity unit = store->CreateEntity(list);
    const auto draw = [&] {
        OpenNode({}, "Actions");
        OpenNode({"Actions", 0}, "Attack");
        OpenNode({"Actions", 1}, "Attack");
        OpenNode({"Actions", 2}, "Invalid action");
        KV::DrawActionListInspector(unit);
    };
    ImGuiFrame frame;
    frame.Run(draw);
    // The empty slot's node is "Invalid action": its widgets are drawn under it.
    EXPECT_TRUE(Locate(frame, draw, [] { return IdIn({"Actions", 2, "Invalid action"}, "Action"); }).has_value());

    // "Heal" is stored as 8 in entry 1 only, while entries 0 and 2 keep 1 and 24.
    ASSERT_TRUE(ChooseInCombo(frame, draw, [] { return IdIn({"Actions", 1, "Attack"}, "Action"); }, "Heal"));
    const ActionList after = store->GetComponent<ActionList>(unit);
    EXPECT_EQ(after.Actions[0].action, 1);
    EXPECT_EQ(after.Actions[1].action, 8);
    EXPECT_EQ(after.Actions[2].action, 24);
}

// Both combos are found by their bare labels, and the chosen byte is written straight into the
// GridTile: "Slow" gives TerrainType 4, and "Enemy" turns FractionType from 2 to 1.
TEST_F(BoardInspectors, GridTileComboStoresTheByte) {
    GridTile tile;
    tile.FractionType = 2;
    const Entity e = store->CreateEntity(tile);
    const auto draw = [&] { KV::DrawGridTileInspector(e); };
    ImGuiFrame frame;
    ASSERT_TRUE(ChooseInCombo(frame, draw, [] { return ImGui::GetID("Terrain Type"); }, "Slow"));
    ASSERT_TRUE(ChooseInCombo(frame, draw, [] { return ImGui::GetID("Fraction Type"); }, "Enemy"));
    const GridTile after = store->GetComponent<GridTile>(e);
    EXPECT_EQ(after.TerrainType, 4);
    EXPECT_EQ(after.FractionType, 1);
}

// Each path field is a drop target whose widget ID is its label inside a scope of the same label.
// Only "TextureSelected" payloads are taken, and the 400-character path is cut to its first 255
// characters.
TEST_F(BoardInspectors, DrawerPathsTakeDroppedTextures) {
    const Entity e = store->CreateEntity(GridTileDrawer());
    const auto draw = [&] { KV::DrawGridTileDrawerInspector(e); };
    const std::string longName(400, 't');
    struct Case {
        const char* label;
        std::string payloadType;
        std::string text;
    };
    const Case cases[] = {
        {"Passible Tile", "TextureSelected", "Resources\\Textures\\green.png"},
        {"Player Tile", "TextureSelected", "Resources\\Textures\\blue.png"},
        {"Enemy Tile", "FontSelected", "Resources\\Fonts\\arial.ttf"}, // not a texture: refused
        {"Unpassible Tile", "TextureSelected", longName},
    };
    for (const Case& c : cases) {
        // A fresh ImGuiFrame per case gives a new context, so no drag state or hovered item
        // carries over from the previous drop.
        ImGuiFrame frame;
        const std::optional<ImVec2> at = Locate(frame, draw, [&] { return IdIn({c.label}, c.label); });
        ASSERT_TRUE(at.has_value()) << c.label;
        DragAndDrop(frame, DragPayload::Text(c.payloadType, c.text), [&] {
            draw();
            return *at;
        });
    }
    const GridTileDrawer after = store->GetComponent<GridTileDrawer>(e);
    EXPECT_STREQ(after.passibleTile, "Resources\\Textures\\green.png");
    EXPECT_STREQ(after.friendTile, "Resources\\Textures\\blue.png");
    // The font payload was refused, so Enemy Tile keeps its default.
    EXPECT_STREQ(after.enemyTile, GridTileDrawer::DefaultEnemyTile);
    EXPECT_EQ(std::string(after.unpassibleTile), longName.substr(0, 255));
}

// Collects the component-creation events in the order they come.
struct CreationLog {
    // Records the component type of each creation event, which lets the generator's per-tile order
    // and count be checked.
    void OnComponent(KV::EVENT::ComponentCreateEvent* event) { types.emplace_back(event->type); }
    std::vector<std::type_index> types;
};

// Lists tile names in GetAllEntities order. It reads SystemData from every entity holding a
// GridTile, so each generated tile must carry one.
std::vector<std::string> TileNames(KV::EntityManager& store) {
    std::vector<std::string> names;
    for (const Entity e : store.GetAllEntities())
        if (store.HasComponent<GridTile>(e))
            names.emplace_back(store.GetComponent<Engine::SystemData>(e).name);
    return names;
}

// The board is 2 wide and 1 high, so one click on Generate yields tiles for cells (0,0) and (1,0),
// named "Tile:x , y". The board record itself is left as it was.
TEST_F(BoardInspectors, GenerateButtonMakesTheBoardsTiles) {
    const Entity board =
        store->CreateEntity(Transform({0, 0, 0}, {0, 0, 0}, {1, 1, 1}), PathfindingBoard(2, 1, 100, 100));
    const auto draw = [&] {
        OpenNode({}, "Grid Tile Generation");
        KV::DrawPathfindingBoardInspector(board);
    };
    ImGuiFrame frame;
    const std::optional<ImVec2> button = Locate(frame, draw, [] { return IdIn({"Grid Tile Generation"}, "Generate"); });
    ASSERT_TRUE(button.has_value());
    Click(frame, draw, *button);
    EXPECT_EQ(TileNames(*store), (std::vector<std::string>{"Tile:0 , 0", "Tile:1 , 0"}));
    EXPECT_EQ(store->GetComponent<PathfindingBoard>(board).NumOfTilesWidth, 2);
}

TEST_F(BoardInspectors, GeneratorTable) {
    CreationLog log;
    events.Subscribe(&log, &CreationLog::OnComponent);
    const Entity board = store->CreateEntity(Transform({0, 0, 0}, {0, 0, 0}, {1, 1, 1}));
    // Drops the events raised by the board's own Transform, so only tile creations are counted.
    log.types.clear();

    // The return value is the number of tiles made. For 2 × 2 that is 4, named row by row with x
    // varying fastest.
    EXPECT_EQ(KV::GenerateGridTiles(board, PathfindingBoard(2, 2, 10, 10)), 4);
    EXPECT_EQ(TileNames(*store), (std::vector<std::string>{"Tile:0 , 0", "Tile:1 , 0", "Tile:0 , 1", "Tile:1 , 1"}));
    // Each tile raises six creation events, so 4 × 6 = 24, and the first tile's six arrive in the
    // order below.
    ASSERT_EQ(log.types.size(), 24u);
    const std::vector<std::type_index> order{typeid(Transform), typeid(WorldTransform), typeid(LocalToWorld),
                                             typeid(Renderer),  typeid(GridTile),       typeid(Engine::SystemData)};
    EXPECT_EQ(std::vector<std::type_index>(log.types.begin(), log.types.begin() + 6), order);

    // A second click: two tiles per cell.
    EXPECT_EQ(KV::GenerateGridTiles(board, PathfindingBoard(2, 2, 10, 10)), 4);
    // Generation does not look for existing tiles, so the second call adds 4 more, 8 in all.
    EXPECT_EQ(TileNames(*store).size(), 8u);

    // Nothing for empty or refused boards; a refusal says so on one line.
    testing::internal::CaptureStdout();
    // A zero width or a negative height yields 0 tiles and prints nothing.
    EXPECT_EQ(KV::GenerateGridTiles(board, PathfindingBoard(0, 5, 10, 10)), 0);
    EXPECT_EQ(KV::GenerateGridTiles(board, PathfindingBoard(5, -1, 10, 10)), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStdout();
    // These sizes are refused with one printed line each: a width of 65537, and 2^20 × 2^20 = 2^40
    // tiles. Neither adds tiles, so the count stays 8.
    EXPECT_EQ(KV::GenerateGridTiles(board, PathfindingBoard(65537, 1, 10, 10)), 0);
    EXPECT_EQ(KV::GenerateGridTiles(board, PathfindingBoard(1 << 20, 1 << 20, 10, 10)), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2) << printed;
    EXPECT_EQ(TileNames(*store).size(), 8u);
}

// Tile centres step by the tile size around the board's centre. For 10 tiles of 100 the first is
// −4.5 × 100 = −450 and the last +450. Height 2 with size 30 around −20 gives −35 and −5. z is
// −0.8 whatever the centre's z, and the scale is the tile size minus one.
TEST_F(BoardInspectors, GeneratedTilePlacement) {
    struct Case {
        KV::KMFLOAT3 centre;
        PathfindingBoard board;
        KV::KMFLOAT3 first, last, scale;
    };
    const Case cases[] = {
        {{0, 0, 5}, PathfindingBoard(10, 6, 100, 100), {-450, -250, -0.8f}, {450, 250, -0.8f}, {99, 99, 1}},
        // Whole-number products, then float sums: half units beside the nodes.
        {{0, 0, 0}, PathfindingBoard(10, 1, 101, 50), {-454.5f, 0, -0.8f}, {454.5f, 0, -0.8f}, {100, 49, 1}},
        {{1000, -20, 0}, PathfindingBoard(1, 2, 40, 30), {1000, -35, -0.8f}, {1000, -5, -0.8f}, {39, 29, 1}},
        // Products beyond 32 bits do not wrap.
        {{0, 0, 0}, PathfindingBoard(2, 1, 1 << 30, 2), {-536870912.0f, 0, -0.8f}, {536870912.0f, 0, -0.8f},
         {1073741823.0f, 1, 1}},
    };
    for (const Case& c : cases) {
        // Replacing store destroys the previous manager, and the new one must be installed as
        // current before generating, so each case starts with no tiles.
        store = std::make_unique<KV::EntityManager>(&events, 512);
        store->Initialize(nullptr, 512);
        store->RegisterComponent<Transform>();
        store->RegisterComponent<WorldTransform>();
        store->RegisterComponent<LocalToWorld>();
        store->RegisterComponent<Renderer>();
        store->RegisterComponent<GridTile>();
        store->RegisterComponent<Engine::SystemData>();
        KV::SetCurrentEntityManager(store.get());
        const Entity board = store->CreateEntity(Transform(c.centre, {0, 0, 0}, {1, 1, 1}));
        KV::GenerateGridTiles(board, c.board);
        std::vector<Entity> tiles;
        for (const Entity e : store->GetAllEntities())
            if (store->HasComponent<GridTile>(e))
                tiles.push_back(e);
        // There must be exactly width × height tiles. The expectations take the first and last in
        // GetAllEntities order as cells (0,0) and (width−1, height−1).
        ASSERT_EQ(tiles.size(), static_cast<std::size_t>(c.board.NumOfTilesWidth * c.board.NumOfTilesHeight));
        const Transform first = store->GetComponent<Transform>(tiles.front());
        const Transform last = store->GetComponent<Transform>(tiles.back());
        EXPECT_EQ(first.position, c.first);
        EXPECT_EQ(last.position, c.last);
        EXPECT_EQ(first.scale, c.scale);
        EXPECT_EQ(first.rotation, (KV::KMFLOAT3{0, 0, 0}));

        // Every generated tile gets the same fixed clearance, weight and type bytes, and only X
        // and Y vary.
        const GridTile tile = store->GetComponent<GridTile>(tiles.back());
        EXPECT_EQ(tile.X, c.board.NumOfTilesWidth - 1);
        EXPECT_EQ(tile.Y, c.board.NumOfTilesHeight - 1);
        EXPECT_EQ(tile.Clearance, 1);
        EXPECT_EQ(tile.GridWeight, 1);
        EXPECT_EQ(tile.PathfindingType, 0);
        EXPECT_EQ(tile.FractionType, 2);
        EXPECT_EQ(tile.TerrainType, 1);
        EXPECT_EQ(tile.SpecialType, 1);
        // Every tile shares one texture path and the Sprite mesh, and both its Renderer and
        // SystemData are enabled.
        const Renderer r = store->GetComponent<Renderer>(tiles.front());
        EXPECT_STREQ(r.texture, "Resources\\Textures\\demo.png");
        EXPECT_STREQ(r.mesh, "Sprite");
        EXPECT_TRUE(r.enabled);
        EXPECT_TRUE(store->GetComponent<Engine::SystemData>(tiles.front()).enabled);
    }
}

} // namespace
