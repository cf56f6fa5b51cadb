#include "game/menus/OverworldSystem.h"

void OverworldSystem::OnCreate(std::uint32_t /*capacity*/)
{
    chapterProgress = 1;
    rebuildMap = false;
}

void OverworldSystem::AdvanceProgress()
{
    if (chapterProgress < kLastChapter)
        ++chapterProgress;
}
