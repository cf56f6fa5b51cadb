// Program entry: builds the game, switches it to full screen and runs it.

#include "game/GameWorld.h"

#include "kv/app/RunSeed.h"

#include "platform/Files.h"
#include "platform/Window.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>

int main()
{
    // Every diagnostic line reaches a log file or pipe when it is written,
    // not when a buffer fills: a run that is killed keeps what it said.
    // (Standard output is synchronised with C's, so this covers std::cout.)
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    // Scenes, prefabs and art are found relative to the program's folder,
    // whatever folder it was started from.
    if (!platform::MakeProgramFolderCurrent())
        std::cout << "Tessaril: cannot enter the program's folder; files are looked for in the current one" << std::endl;
    // A run repeats its dice when a seed is given.
    std::optional<KV::RunSeed> seed;
    if (const char* text = std::getenv(KV::kRunSeedVariable))
    {
        if (const std::optional<std::uint32_t> value = KV::ParseRunSeed(text))
            seed.emplace(*value);
        else
            std::cout << KV::kRunSeedVariable << ": " << KV::QuoteRunSeedText(text)
                      << " is not a number from 0 to 4294967295; the seeds stay random" << std::endl;
    }
    try
    {
        GameWorld::PrefetchStartUpPictures();
        GameWorld game;
        if (!game.HasContext())
        {
            std::cout << "Tessaril cannot start: no OpenGL 3.3 context could be created." << std::endl;
            return 1;
        }
        platform::ShowCursor(false);
        // The game always starts in full screen, whatever config.ini says: the
        // windowed size the settings gave the window is what Alt+Enter (or the
        // options' box) restores. The box shows the window's own state.
        game.GetWindow().SetFullscreen(true);
        game.GetWindow().SetTitle(GameWorld::kTitle);
        const int status = game.Run();
        // A start that could not show the main menu ends with 1, as one
        // without a GL context does: the player has been told why.
        return game.StartFailed() ? 1 : status;
    }
    catch (const std::exception& error)
    {
        std::cout << error.what() << std::endl;
        return 1;
    }
}
