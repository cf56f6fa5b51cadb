// A level of the whole game for the benchmarks that time its steps: entered
// through the scene manager with a fixed seed, with the systems' diagnostic
// lines sent to a sink until the game is gone, since printing them would
// dominate what is measured.
#pragma once

#include "tests/game/level/LevelEntry.h"

#include "kv/app/Input.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <optional>
#include <sstream>

namespace benchlevel {

class QuietLevel {
public:
    QuietLevel(benchmark::State& state, const char* level) : out(std::cout.rdbuf(sink.rdbuf()))
    {
        game.emplace();
        if (!game->HasContext()) {
            state.SkipWithError("no OpenGL 3.3 context");
            return;
        }
        game->Start(7);
        leveltest::EnterLevel(game->GetWorld(), level);
        ready = true;
    }
    ~QuietLevel()
    {
        // The game's own last lines go to the sink too.
        game.reset();
        std::cout.rdbuf(out);
    }
    QuietLevel(const QuietLevel&) = delete;
    QuietLevel& operator=(const QuietLevel&) = delete;

    bool Ready() const { return ready; }
    leveltest::LevelGame& Game() { return *game; }
    // A level opens on its chapter card over a paused battle; a press once the
    // fade is over lets the battle run, as a player's first click does.
    void StartBattle()
    {
        game->Step(260);
        KV::SetMouseButtons(1);
        game->Step(1);
        KV::SetMouseButtons(0);
        game->Step(1);
    }
    // Drops what was printed so far, so the sink does not grow over a run.
    void Forget() { sink.str(""); }

private:
    std::ostringstream sink;
    std::streambuf* out;
    std::optional<leveltest::LevelGame> game;
    bool ready = false;
};

} // namespace benchlevel
