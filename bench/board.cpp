// The board graph: a path from the bottom-left to the top-right corner, and a
// whole-board clearance recomputation, on the level size (30 x 8) and on a
// large board (100 x 100). Arguments: width, height, and 1 for a column of
// weight-255 tiles across the middle of the board, which every path must cross.
#include "kv/board/BoardGraph.h"
#include "kv/board/GridTile.h"
#include "kv/board/PathfindingBoard.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace KV::COMPONENT;

void BuildBoard(KV::BoardGraph& graph, const benchmark::State& state) {
    const auto width = static_cast<std::int32_t>(state.range(0));
    const auto height = static_cast<std::int32_t>(state.range(1));
    const bool band = state.range(2) != 0;
    std::vector<GridTile> tiles;
    for (std::int32_t column = 0; column < width; ++column)
        for (std::int32_t row = 0; row < height; ++row) {
            GridTile tile;
            tile.X = column;
            tile.Y = row;
            tile.Clearance = 1;
            tile.GridWeight = band && column == width / 2 ? 255 : 1;
            tile.FractionType = 2;
            tile.TerrainType = 1;
            tile.SpecialType = 1;
            tiles.push_back(tile);
        }
    graph.Build(PathfindingBoard(width, height, 100, 100), 0.0f, 0.0f, tiles);
}

void BM_FindPathCornerToCorner(benchmark::State& state) {
    KV::BoardGraph graph;
    BuildBoard(graph, state);
    const auto width = static_cast<std::int32_t>(state.range(0));
    const auto height = static_cast<std::int32_t>(state.range(1));
    std::size_t points = 0;
    for (auto _ : state) {
        const std::vector<KV::PathPoint> path = graph.FindPath(0, 0, width - 1, height - 1, 1);
        points = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["points"] = static_cast<double>(points);
}

void BM_RefreshClearance(benchmark::State& state) {
    KV::BoardGraph graph;
    BuildBoard(graph, state);
    for (auto _ : state) {
        graph.RefreshClearance();
        benchmark::ClobberMemory();
    }
}

void Boards(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "band"});
    for (const auto& args : std::vector<std::vector<std::int64_t>>{{30, 8, 0}, {30, 8, 1}, {100, 100, 0}, {100, 100, 1}})
        b->Args(args);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_FindPathCornerToCorner)->Apply(Boards);
BENCHMARK(BM_RefreshClearance)->Apply(Boards);

} // namespace
