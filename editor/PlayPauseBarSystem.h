// The editor's play, pause and stop control: a thin bar below the main menu
// bar with a Play and a Pause button. Play from the stopped state saves the
// world to Resources/Scenes/tmp.scene beside the program, looks through the
// game's cameras and starts the game (a failed save leaves the editor
// stopped); Play while playing stops it and reloads that file, back on the
// editor camera (a file that does not read as a scene leaves the world as the
// game left it). Pause freezes game time until the bar resumes it, whatever
// the game's own pauses do; resuming does not end a pause the game holds.
#pragma once

#include "kv/ecs/ComponentSystem.h"

#include <cstdint>
#include <string>

class PlayPauseBarSystem : public KV::ComponentSystem
{
public:
    ~PlayPauseBarSystem() override;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;
    void OnDraw();

    // The two buttons' transitions.
    void Play();
    void Pause();

    // The full path of the scene file Play writes and Stop reads.
    static std::string TemporaryScenePath();

    static constexpr const char* kPlayIcon = "Resources\\Engine\\Play.dds";
    static constexpr const char* kPauseIcon = "Resources\\Engine\\Pause.dds";

private:
    // Playing again after a pause; a pause the game holds goes on.
    void Resume();
    // Back to stopped: the world reloaded from the scene file when that file
    // reads as a scene, kept as the game left it otherwise.
    void Stop();
    // The first editor camera active and the game cameras not, or the reverse.
    void LookThrough(bool editorCamera);
    bool IconButton(const char* id, const char* icon);

    bool registered = false;
};
