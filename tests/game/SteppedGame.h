// A game whose main loop runs on a hand-stepped clock: after every pass the
// clock moves on by exactly one fixed step. However long a pass takes (a
// loaded machine, the sanitizers, a scene loaded inside it), the game sees one
// step go by in it, as on a machine that keeps its sixty frames a second; a
// script that counts the game's steps and reads its frames finds the same
// game on every machine, and its limits, counted in steps, never run out
// because the machine is slow. Every message the loop takes (one a pass)
// thus has a step of its own.
//
//     class ScriptedGame : public SteppedGame<GameWorld> { ... };
//     game.Run();                // Game::Run's start-up and loop, stepped
//     SkipGameTime(3.0);         // from inside: the next pass runs 3 s of steps
#pragma once

#include "kv/core/GameClock.h"
#include "kv/core/TimeSource.h"

#include <cmath>
#include <cstdint>

template <class G>
class SteppedGame : public G {
public:
    using G::G;

    // Game::Run on the stepped clock, which is in force from the start-up to
    // the end of the loop; the steady clock measures afresh after it. (Like
    // Game::Run, it returns 0; nothing in the game calls Quit.)
    int Run()
    {
        {
            KV::ScopedTimeSource use(clock);
            KV::ResetFrameTimer();
            this->Start();
            this->GetWorld().SetSkipUnchangedFrames(true);
            // Rounded up: each pass counts one whole step, never none.
            const auto step = static_cast<std::int64_t>(std::ceil(KV::GetFixedTimeStep() * 1e9));
            while (this->RunPass() && !this->GetWorld().IsShutDown())
                clock.Advance(step);
        }
        KV::ResetFrameTimer();
        return 0;
    }

private:
    KV::ManualTimeSource clock{1'000'000'000};
};

// Moves the hand-stepped clock in force (a SteppedGame's, while it runs) on by
// `seconds`: the next pass runs them all, as after a long frame.
inline void SkipGameTime(double seconds)
{
    if (auto* clock = dynamic_cast<KV::ManualTimeSource*>(&KV::GetTimeSource()))
        clock->AdvanceSeconds(seconds);
}
