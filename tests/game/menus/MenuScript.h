// Drives the real game as a player would: GameWorld runs its main loop while a
// drawable system registered after the game's own reads each finished frame
// and plays a script of clicks through the window system's queue; the clicks
// reach the game through the platform's pump, one message per pass. The loop
// runs on a stepped clock (SteppedGame), one step a pass: the frames a script
// sees and the steps it counts do not depend on the machine's speed.
#pragma once

#include "game/GameWorld.h"
#include "game/SteppedGame.h"

#include "kv/app/Input.h"
#include "kv/app/World.h"
#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/render/ImageReaders.h"

#include "HeldClick.h"

#include "platform/EventKit.h"
#include "platform/Files.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "platform/Window.h"

#include <GL/glew.h>

#include <array>
#include <iostream>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace menutest {

using Rgba = std::array<int, 4>;

inline Rgba PictureAt(const std::string& relativePath, float fx = 0.5f, float fy = 0.5f)
{
    std::ifstream in(platform::ExecutableFolder() + "/" + platform::NativePath(relativePath), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto image = KV::DecodeImage(bytes, error);
    if (!image || image->format != KV::TexelFormat::Rgba8)
        return {-1, -1, -1, -1};
    const std::size_t x = static_cast<std::size_t>(fx * static_cast<float>(image->width - 1));
    const std::size_t y = static_cast<std::size_t>(fy * static_cast<float>(image->height - 1));
    const std::size_t at = (y * image->width + x) * 4;
    return {image->pixels[at], image->pixels[at + 1], image->pixels[at + 2], image->pixels[at + 3]};
}

inline Rgba PictureCentre(const std::string& relativePath)
{
    std::ifstream in(platform::ExecutableFolder() + "/" + platform::NativePath(relativePath), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto image = KV::DecodeImage(bytes, error);
    if (!image || image->format != KV::TexelFormat::Rgba8)
        return {-1, -1, -1, -1};
    const std::size_t at = (static_cast<std::size_t>(image->height / 2) * image->width + image->width / 2) * 4;
    return {image->pixels[at], image->pixels[at + 1], image->pixels[at + 2], image->pixels[at + 3]};
}

// Scaled-down lettering blurs a picture's centre: buttons get a wider margin.
inline bool Near(const Rgba& drawn, const Rgba& picture, int margin = 12)
{
    for (int channel = 0; channel < 3; ++channel)
        if (std::abs(drawn[channel] - picture[channel]) > margin)
            return false;
    return true;
}

struct Point {
    float x, y;
};

// What every script reports besides its own findings.
struct ScriptOutcome {
    bool ranAfterShutdown = false;
    bool timedOut = false;
};

class MenuScript : public KV::DrawableComponentSystem {
public:
    using Step = std::function<bool(MenuScript&)>; // true: go on to the next step

    MenuScript(ScriptOutcome* outcome_, platform::WindowHandle window_, std::vector<Step> steps_)
        : outcome(outcome_), window(window_), steps(std::move(steps_))
    {
    }

    void OnUpdate() override
    {
        if (world->IsShutDown())
            outcome->ranAfterShutdown = true;
        click.Watch();
        if (everyUpdate)
            everyUpdate(*this);
        // A script that never ends closes the window itself.
        if (++updates == kGiveUpSteps)
        {
            outcome->timedOut = true;
            std::cout << "the script gave up waiting at its step " << next << std::endl;
            platform::PostMessage(window, platform::WM_DESTROY, 0, 0);
        }
    }
    void OnRender() override {}
    void OnPostRender() override
    {
        if (world->IsShutDown())
            outcome->ranAfterShutdown = true;
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        width = viewport[2];
        height = viewport[3];
        ++frames;
        if (everyFrame)
            everyFrame(*this);
        if (next < steps.size() && frames >= readyAt && steps[next](*this))
        {
            ++next;
            readyAt = frames + framesBetweenSteps;
        }
    }

    Rgba Pixel(Point at) const
    {
        unsigned char rgba[4] = {};
        glReadPixels(static_cast<GLint>(width / 2 + at.x * width / 1920.0f),
                     static_cast<GLint>(height / 2 + at.y * height / 1080.0f), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    // The window pixel (from the top) showing a point of the 1920 x 1080 view.
    std::pair<int, int> WindowPoint(Point at) const
    {
        return {static_cast<int>(width / 2 + at.x * width / 1920.0f),
                static_cast<int>(height / 2 - at.y * height / 1080.0f)};
    }
    void Press(Point at)
    {
        const auto [x, y] = WindowPoint(at);
        const Uint32 id = platform::GetNativeWindowId(window);
        eventkit::Push(eventkit::Motion(x, y), id);
        eventkit::Push(eventkit::Button(true, SDL_BUTTON_LEFT, x, y), id);
        eventkit::Push(eventkit::Button(false, SDL_BUTTON_LEFT, x, y), id);
    }
    // A click held until a step has seen it (HeldClick).
    void PressDown(Point at)
    {
        const auto [x, y] = WindowPoint(at);
        click.Press(window, x, y, updates);
    }
    bool Release() { return click.Release(window, updates); }
    void Close() { platform::PostMessage(window, platform::WM_DESTROY, 0, 0); }
    KV::WorldCore& World() { return *world; }
    KV::EntityManager& Entities() { return *entityManager; }
    // The living entities that hold a T, as a query of the moment finds them.
    template <class T>
    std::vector<KV::Entity> EntitiesWith()
    {
        KV::EntityQuery query{KV::With<T>()};
        entityManager->RefreshQuery(query);
        return query.GetEntities();
    }

    ScriptOutcome* outcome;
    int frames = 0;
    std::function<void(MenuScript&)> everyFrame; // also inside frames drawn by a click handler
    // Every update step, also while no camera draws a frame (an empty scene).
    std::function<void(MenuScript&)> everyUpdate;

protected:
    static constexpr int kFramesBetweenSteps = 6;
    static constexpr int kGiveUpSteps = 60 * 60;
    // A script whose every step waits for what the last one asked may go faster.
    int framesBetweenSteps = kFramesBetweenSteps;
    platform::WindowHandle window;
    std::vector<Step> steps;
    std::size_t next = 0;
    int readyAt = 5;
    int updates = 0;
    HeldClick click;
    GLint width = 0;
    GLint height = 0;
};

// The game with a script of type S (a MenuScript) registered after its
// systems; Run plays it on the stepped clock.
template <class S = MenuScript>
class ScriptedGame : public SteppedGame<GameWorld> {
public:
    ScriptedGame(ScriptOutcome* outcome_, std::vector<MenuScript::Step> steps_)
        : outcome(outcome_), steps(std::move(steps_))
    {
    }
    void Init() override
    {
        // The input state is the process's: a game of an earlier test may
        // have quit with the button still down.
        KV::SetMouseButtons(0);
        GameWorld::Init();
        GetWorld().AddSystem<S>(outcome, GetWindow().GetHandle(), std::move(steps));
    }

private:
    ScriptOutcome* outcome;
    std::vector<MenuScript::Step> steps;
    eventkit::ScriptedFocusOnly focus; // other tests' windows share the display
};

} // namespace menutest
