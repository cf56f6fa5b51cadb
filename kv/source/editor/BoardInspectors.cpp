/*
 * Supplies ImGui inspectors for the board and unit components and files them, with any reflected
 * fields, in the component editor registry through registration objects built during this file's
 * static initialisation. Each hand-written inspector copies the component out of the entity and
 * edits the copy with combo, slider, checkbox and text widgets. It then writes the whole copy back
 * with SetComponent on every frame it is drawn. Byte-sized enum fields go through name tables, and
 * out-of-range values show as numbers. The pathfinding board inspector can also create one tile
 * entity per cell, centred on the board's transform, through GenerateGridTiles.
 */
#include "kv/editor/BoardInspectors.h"

#include "kv/board/AIData.h"
#include "kv/board/ActionList.h"
#include "kv/board/CharacterData.h"
#include "kv/board/GridData.h"
#include "kv/board/GridTile.h"
#include "kv/board/GridTileDrawer.h"
#include "kv/board/Movement.h"
#include "kv/board/PathfindingBoard.h"
#include "kv/board/Stats.h"
#include "kv/board/TerrainData.h"
#include "kv/board/UnitTypes.h"
#include "kv/core/BoundedCopy.h"
#include "kv/ecs/ComponentOps.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/SystemData.h"
#include "kv/editor/ComponentEditorRegistry.h"
#include "kv/editor/DragDrop.h"
#include "kv/render/Renderer.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <imgui.h>

#include <cstring>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace KV {

using namespace COMPONENT;

namespace {

using Names = std::span<const std::string_view>;

// The name of a stored value, or its number when it lies beyond the table:
// records keep whatever a file held, and the table must never be read past.
std::string NameOf(Names names, int value) {
    if (value >= 0 && static_cast<std::size_t>(value) < names.size())
        return std::string(names[static_cast<std::size_t>(value)]);
    return std::to_string(value);
}

// A combo over an int copy of the byte; a chosen item's index is stored back.
void ByteCombo(const char* label, std::uint8_t& field, Names names) {
    // Working on an int keeps the value comparable with item indices, and a stored value outside
    // the table passes through unchanged when nothing is picked.
    int value = field;
    if (ImGui::BeginCombo(label, NameOf(names, value).c_str())) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const int item = static_cast<int>(i);
            // The names are string_views that need not be terminated, so each is copied into a
            // std::string before ImGui gets a C string.
            const std::string name(names[i]);
            if (ImGui::Selectable(name.c_str(), item == value))
                value = item;
            // When the combo opens, navigation focus starts on the current item.
            if (item == value)
                ImGui::SetItemDefaultFocus();
        }
        ImGui::EndCombo();
    }
    // This stores the picked index, or the original value when nothing was picked.
    field = static_cast<std::uint8_t>(value);
}

void IntSlider(const char* label, int& value, int min, int max) {
    // ImGui's scalar slider takes its bounds by address, so the by-value parameters serve as their
    // storage.
    ImGui::SliderScalar(label, ImGuiDataType_S32, &value, &min, &max, "%d", 0);
}

void ByteSlider(const char* label, std::uint8_t& field, int min, int max) {
    // The callers' bounds (0..5 and 1..255) keep the slider's result within a byte before it is
    // cast back.
    int value = field;
    IntSlider(label, value, min, max);
    field = static_cast<std::uint8_t>(value);
}

void FloatSlider(const char* label, float& value, float min, float max) {
    ImGui::SliderScalar(label, ImGuiDataType_Float, &value, &min, &max, "%.3f", 0);
}

// A one-line text field over a 260-byte copy of `path`, also taking dropped
// texture names; a differing result goes into the path, cut to fit.
void EditTexturePath(const char* label, char (&path)[GridTileDrawer::PathSize]) {
    // The label opens an ID scope, so the text field and drop target of each of the four paths
    // stay distinct.
    ImGui::PushID(label);
    char buffer[260];
    CopyBounded(buffer, path);
    ImGui::InputText(label, buffer, sizeof buffer);
    std::string dropped;
    // A drop this frame replaces whatever was typed.
    if (AcceptDragDropString("TextureSelected", dropped))
        CopyBounded(buffer, dropped);
    if (std::strcmp(buffer, path) != 0)
        CopyBounded(path, buffer);
    ImGui::PopID();
}

template <class T>
void DrawReflectedInspector(const Entity& entity) {
    // Used for types whose inspector is only their reflected fields: GridData, Stats and Movement.
    ComponentEditorRegistry::DefaultInspector<T>(entity);
}

// Files the type's reflected fields under its descriptor label, then its
// callbacks under its display name.
template <class T>
struct BoardEditorRegistration {
    BoardEditorRegistration(std::string displayName, std::string label, std::vector<TypeErase::FieldRow<T>> fields,
                            ComponentEditorRegistry::Inspector inspector) {
        TypeErase::FieldTable<T>::Get().Set(std::move(label), std::move(fields));
        ComponentEditorRegistry::Register<T>(std::move(displayName), std::move(inspector));
    }
};

// In this order the unit records appear in the registry.
const BoardEditorRegistration<CharacterData> characterDataEditor{
    "Character Data", "CharacterData", {}, &DrawCharacterDataInspector};
// CharacterData and TerrainData reflect no fields; their inspectors edit the bytes through name
// tables instead.
const BoardEditorRegistration<TerrainData> terrainDataEditor{
    "Terrain Data", "TerrainData", {}, &DrawTerrainDataInspector};
// The display name and the field-table label differ here: the registry entry is "Character Grid
// Data", while the fields are filed under "Grid Data".
const BoardEditorRegistration<GridData> gridDataEditor{"Character Grid Data",
                                                       "Grid Data",
                                                       {{"XPos", &GridData::XPos},
                                                        {"YPos", &GridData::YPos},
                                                        {"XOffset", &GridData::XOffset},
                                                        {"YOffset", &GridData::YOffset},
                                                        {"Clearance", &GridData::Clearance}},
                                                       &DrawReflectedInspector<GridData>};
// Base and current values are listed in pairs, base first, followed by the single-valued stats.
const BoardEditorRegistration<Stats> statsEditor{"Stats",
                                                 "Stats Data",
                                                 {{"Base Health", &Stats::BaseHealth},
                                                  {"Current Health", &Stats::CurrentHealth},
                                                  {"Base Phy Att", &Stats::BasePhyAtt},
                                                  {"Phy Att", &Stats::PhyAtt},
                                                  {"Base Mag Att", &Stats::BaseMagAtt},
                                                  {"Mag Att", &Stats::MagAtt},
                                                  {"Base Defence", &Stats::BaseDefence},
                                                  {"Defence", &Stats::Defence},
                                                  {"Base Range", &Stats::BaseRange},
                                                  {"Range", &Stats::Range},
                                                  {"Courage", &Stats::Courage},
                                                  {"Stamina", &Stats::Stamina},
                                                  {"Faith", &Stats::Faith},
                                                  {"Weight", &Stats::Weight},
                                                  {"Variance", &Stats::Variance}},
                                                 &DrawReflectedInspector<Stats>};
const BoardEditorRegistration<Movement> movementEditor{"Movement data",
                                                       "Movement Data",
                                                       {{"Movement Speed", &Movement::MovementSpeed},
                                                        {"Attack Speed", &Movement::AttackSpeed},
                                                        {"Base speed", &Movement::Base_speed},
                                                        {"Speed", &Movement::Speed},
                                                        {"Speed Change Timer", &Movement::SpeedChangeTimer},
                                                        {"Elapsed Time", &Movement::ElapsedTime},
                                                        {"Has Changed Animation Time",
                                                         &Movement::HasChangedAnimationTime}},
                                                       &DrawReflectedInspector<Movement>};
// AIData and ActionList likewise rely only on their hand-written inspectors.
const BoardEditorRegistration<AIData> aiDataEditor{"AI data", "AI Data", {}, &DrawAIDataInspector};
const BoardEditorRegistration<ActionList> actionListEditor{"Action List", "Action List", {}, &DrawActionListInspector};

// The tile and board types pass an empty label and no rows, and are edited only through their own
// inspectors.
const BoardEditorRegistration<GridTile> gridTileEditor{"Grid Tile", "", {}, &DrawGridTileInspector};
const BoardEditorRegistration<GridTileDrawer> gridTileDrawerEditor{
    "Grid Tile Drawer", "", {}, &DrawGridTileDrawerInspector};
const BoardEditorRegistration<PathfindingBoard> pathfindingBoardEditor{
    "Pathfinding Board", "", {}, &DrawPathfindingBoardInspector};

} // namespace

void DrawCharacterDataInspector(const Entity& entity) {
    // Each inspector returns before drawing anything when the entity lacks its component, so
    // GetComponent is reached only for components that are present.
    if (!HasComponent<CharacterData>(nullptr, entity))
        return;
    // This is a copy: the widgets edit it, and it is written back whole below.
    CharacterData data = GetComponent<CharacterData>(entity);
    // Units are of one side or the other; the third name is the free tile's.
    ByteCombo("Fraction Type", data.FractionType, Names(FractionTypeNames).first(2));
    ByteCombo("Class Type", data.ClassType, ClassTypeNames);
    ByteCombo("Direction", data.Direction, DirectionNames);
    // Written back even on frames where nothing changed.
    SetComponent<CharacterData>(entity, data);
}

void DrawTerrainDataInspector(const Entity& entity) {
    if (!HasComponent<TerrainData>(nullptr, entity))
        return;
    TerrainData data = GetComponent<TerrainData>(entity);
    ByteCombo("Fraction Type", data.TerrainType, TerrainTypeNames);
    // TerrainWeight is an int, so it uses IntSlider directly; the range 1..255 excludes a weight
    // of zero.
    IntSlider("GridWeight", data.TerrainWeight, 1, 255);
    SetComponent<TerrainData>(entity, data);
}

void DrawAIDataInspector(const Entity& entity) {
    if (!HasComponent<AIData>(nullptr, entity))
        return;
    AIData data = GetComponent<AIData>(entity);
    ImGui::Checkbox("Is Active", &data.IsActive);
    ImGui::Checkbox("Is In Action", &data.IsInAction);
    ImGui::Checkbox("Has Attacked", &data.HasAttacked);
    ImGui::Checkbox("Is Dead", &data.IsDead);
    // While dragged, both timers stay within 0.01..0.1.
    FloatSlider("Total Timer", data.TotalTimer, 0.01f, 0.1f);
    FloatSlider("Elapsed Time", data.ElapsedTime, 0.01f, 0.1f);
    ByteCombo("Previous Action", data.PrevAction, ActionTypeNames);
    ByteCombo("Current Action", data.CurrAction, ActionTypeNames);
    ByteCombo("Current State", data.state, AIStateNames);
    SetComponent<AIData>(entity, data);
}

void DrawActionListInspector(const Entity& entity) {
    if (!HasComponent<ActionList>(nullptr, entity))
        return;
    // The whole list, including its Actions vector, is copied here and written back after the
    // tree.
    ActionList list = GetComponent<ActionList>(entity);
    if (ImGui::TreeNode("Actions")) {
        ImGui::Spacing();
        for (std::size_t i = 0; i < list.Actions.size(); ++i) {
            ActionListEntry& entry = list.Actions[i];
            // Entries of the same action share a label; the index keeps their widgets apart.
            ImGui::PushID(static_cast<int>(i));
            // Changing the action below changes this label, and so the ID under which ImGui keeps
            // the node's open state; the renamed node comes back closed on the next frame.
            if (ImGui::TreeNode(NameOf(ActionTypeNames, entry.action).c_str())) {
                ByteCombo("Action", entry.action, ActionTypeNames);
                ByteCombo("Filter", entry.filter, TargetFilterNames);
                ImGui::Checkbox("Active", &entry.active);
                ImGui::Checkbox("Delayed", &entry.delayed);
                FloatSlider("Timer", entry.timer, 0.0f, 20.0f);
                ImGui::TreePop();
            }
            ImGui::PopID();
            ImGui::Spacing();
        }
        ImGui::TreePop();
    }
    SetComponent<ActionList>(entity, list);
}

void DrawGridTileInspector(const Entity& entity) {
    if (!HasComponent<GridTile>(nullptr, entity))
        return;
    GridTile tile = GetComponent<GridTile>(entity);
    // A step of 1, or 100 for the fast step.
    ImGui::InputInt("X Position", &tile.X, 1, 100);
    ImGui::InputInt("Y Position", &tile.Y, 1, 100);
    ByteSlider("Clearance", tile.Clearance, 0, 5);
    ByteSlider("GridWeight", tile.GridWeight, 1, 255);
    ByteCombo("Grid Type", tile.PathfindingType, PathfindingTypeNames);
    // Unlike the unit inspector, a tile may take every fraction name, including the free tile's.
    ByteCombo("Fraction Type", tile.FractionType, FractionTypeNames);
    ByteCombo("Terrain Type", tile.TerrainType, TerrainTypeNames);
    ByteCombo("Special Type", tile.SpecialType, SpecialTypeNames);
    SetComponent<GridTile>(entity, tile);
}

void DrawGridTileDrawerInspector(const Entity& entity) {
    if (!HasComponent<GridTileDrawer>(nullptr, entity))
        return;
    GridTileDrawer drawer = GetComponent<GridTileDrawer>(entity);
    ImGui::Checkbox("Draw Tiles", &drawer.drawAllTiles);
    ImGui::Checkbox("Draw Passiable Tiles", &drawer.drawPassibleTiles);
    ImGui::Checkbox("Draw unpassiable Tiles", &drawer.drawUnpassibleTiles);
    ImGui::Checkbox("Draw Character Tiles", &drawer.drawCharacterTiles);
    // Each path is edited in place in the copy and cut to GridTileDrawer::PathSize.
    EditTexturePath("Passible Tile", drawer.passibleTile);
    EditTexturePath("Unpassible Tile", drawer.unpassibleTile);
    EditTexturePath("Player Tile", drawer.friendTile);
    EditTexturePath("Enemy Tile", drawer.enemyTile);
    SetComponent<GridTileDrawer>(entity, drawer);
}

void DrawPathfindingBoardInspector(const Entity& entity) {
    if (!HasComponent<PathfindingBoard>(nullptr, entity))
        return;
    PathfindingBoard board = GetComponent<PathfindingBoard>(entity);
    // These sizes have no bound here; GenerateGridTiles rejects boards that are not positive or
    // that are oversized.
    ImGui::InputInt("Num Of Tiles Width", &board.NumOfTilesWidth, 1, 100);
    ImGui::InputInt("Num Of Tiles Height", &board.NumOfTilesHeight, 1, 100);
    ImGui::InputInt("Tile Width", &board.TileWidth, 1, 100);
    ImGui::InputInt("Tile Height", &board.TileHeight, 1, 100);
    ImGui::Checkbox("Is Board Setup", &board.isBoardSetUp);
    // Written back before the tree, so the stored board matches the values that Generate uses.
    SetComponent<PathfindingBoard>(entity, board);

    if (ImGui::TreeNode("Grid Tile Generation")) {
        ImGui::Spacing();
        ImGui::Text("Click to generate grid tiles");
        // The returned count is ignored; each press adds a full new set of tiles and leaves any
        // earlier ones in place.
        if (ImGui::Button("Generate"))
            GenerateGridTiles(entity, board);
        ImGui::TreePop();
    }
}

std::int64_t GenerateGridTiles(const Entity& boardEntity, const PathfindingBoard& board) {
    // Widened to 64 bits so that columns * rows cannot overflow before the size check.
    const std::int64_t columns = board.NumOfTilesWidth;
    const std::int64_t rows = board.NumOfTilesHeight;
    if (columns <= 0 || rows <= 0)
        return 0;
    // For example, a 1000 x 1000 board gives 1000000 tiles, which is compared with
    // MaxGeneratedTiles before any entity is made.
    if (columns * rows > MaxGeneratedTiles) {
        std::cout << "Generate: a board of " << columns << " x " << rows << " tiles is larger than "
                  << MaxGeneratedTiles << " tiles; nothing generated\n";
        return 0;
    }
    EntityManager* entities = CurrentEntityManager();
    if (entities == nullptr)
        return 0;

    // The board entity's Transform position is the centre of the tile grid.
    const KMFLOAT3 centre = GetComponent<Transform>(boardEntity).position;
    // Whole-number products first, as the board's own layout has them; 64 bits
    // so that unbounded tile sizes cannot overflow.
    const std::int64_t tileWidth = board.TileWidth;
    const std::int64_t tileHeight = board.TileHeight;
    // Example: with centre.x 0 and 4 columns of width 32, left is -64, so the column centres fall
    // at -48, -16, 16 and 48.
    const double left = static_cast<double>(centre.x) - static_cast<double>(tileWidth * columns) * 0.5;
    const double bottom = static_cast<double>(centre.y) - static_cast<double>(tileHeight * rows) * 0.5;
    // The scale is one less than the cell size, e.g. 31 for a 32-wide tile; z stays 1.
    const KMFLOAT3 scale{static_cast<float>(tileWidth - 1), static_cast<float>(tileHeight - 1), 1.0f};

    std::int64_t created = 0;
    for (std::int64_t r = 0; r < rows; ++r) {
        for (std::int64_t c = 0; c < columns; ++c) {
            const KMFLOAT3 position{
                static_cast<float>(left + static_cast<double>(c * tileWidth) + static_cast<double>(tileWidth) * 0.5),
                static_cast<float>(bottom + static_cast<double>(r * tileHeight) +
                                   static_cast<double>(tileHeight) * 0.5),
                -0.8f};
            GridTile tile;
            // X is the column and Y the row; row 0 lies at the bottom, since y grows with r from
            // bottom.
            tile.X = static_cast<std::int32_t>(c);
            tile.Y = static_cast<std::int32_t>(r);
            // New tiles start passable, unowned, empty and without a special type, with clearance
            // and weight 1.
            tile.Clearance = 1;
            tile.GridWeight = 1;
            tile.PathfindingType = ToByte(PathfindingType::Passable);
            tile.FractionType = ToByte(FractionType::NoFraction);
            tile.TerrainType = ToByte(TerrainType::Empty);
            tile.SpecialType = ToByte(SpecialType::None);
            // For example, the third column of the bottom row is named "Tile:2 , 0".
            const std::string name = "Tile:" + std::to_string(c) + " , " + std::to_string(r);
            // A Renderer of its own per tile: copies would share one uniform set.
            const Entity made = entities->CreateEntity(
                Transform(position, {0.0f, 0.0f, 0.0f}, scale), WorldTransform(), LocalToWorld(),
                Renderer("Resources\\Textures\\demo.png"), tile, Engine::SystemData(name, true));
            // The entity store has said why (no pool, or full); the rest would fail alike.
            if (made == InvalidEntity)
                return created;
            // If creation fails partway, the tiles already made stay, and their count is what gets
            // returned.
            ++created;
        }
    }
    return created;
}

} // namespace KV
