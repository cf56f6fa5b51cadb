// A world with the ImGui host over the test window (1280 x 720) for driving the
// editor's windows: window-system mouse and key events are pushed into the
// platform's queue and dispatched to the window as the main loop does, then
// one ImGui frame is drawn. Labels are found on screen by reading the frame's
// draw lists back to text.
#pragma once

#include "EditorInput.h"

#include "kv/app/World.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/Selected.h"
#include "kv/editor/ImGuiSystem.h"
#include "kv/render/FramePixels.h"
#include "kv/render/GLTestContext.h"
#include "kv/transform/TransformSystem.h"

#include "platform/EventKit.h"

#include <GL/glew.h>
#include <imgui.h>

#include <memory>
#include <optional>
#include <string>

namespace editortest {

class EditorWorldTest : public KV::test::GLTest, protected EditorInput {
protected:
    static void SetUpTestSuite()
    {
        GLTest::SetUpTestSuite();
        window->Resize(1280, 720);
        // The hook stays on the window when a host goes: added once here, as
        // the one host of a program adds it, so that no message reaches ImGui twice.
        window->AddMessageHook(&KV::ImGuiSystem::WindowMessageHook);
        eventkit::DrainUntilQuiet();
        // The GL drawable follows the new size once a frame has been presented.
        context->SwapBuffers();
    }

    void SetUp() override
    {
        GLTest::SetUp();
        KV::EditorPlayState = 2;
        windowId = platform::GetNativeWindowId(window->GetHandle());
        world = std::make_unique<KV::World>(context.get());
        entities = world->GetSystem<KV::EntityManager>();
        entities->RegisterComponent<KV::Selected>(KV::ComponentForm::NotSaved);
        world->AddSystem<KV::TransformSystem>();
        host = world->AddSystem<KV::ImGuiSystem>(window->GetHandle());
        ImGui::SetCurrentContext(host->GetContext());
        ImGui::GetIO().IniFilename = nullptr;
        Move(ImVec2(-50.0f, -50.0f));
    }

    void TearDown() override
    {
        Release(0);
        Release(1);
        world.reset();
        GLTest::TearDown();
    }

    // Types the text and a frame, then Enter and a frame.
    void Type(const std::string& text)
    {
        Inject(eventkit::Text(text));
        Frame();
        Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN);
        Frame();
        Key(false, SDL_SCANCODE_RETURN, SDLK_RETURN);
        Frame();
    }

    // One update step of the world and one ImGui frame.
    void Frame() override
    {
        world->UpdateStep();
        glViewport(0, 0, 1280, 720);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        host->RenderFrame();
        ImGui::SetCurrentContext(host->GetContext());
    }

    // Moves onto the point, presses and releases there, a frame after each
    // (two after the move: an item overlapping another takes the hover from
    // the second frame on).
    void Click(ImVec2 at, int button = 0)
    {
        Move(at);
        Frames(2);
        Press(button);
        Frame();
        Release(button);
        Frame();
    }

    // Presses on `from`, drags to `to` over a few frames and releases there.
    void Drag(ImVec2 from, ImVec2 to)
    {
        PressAndMove(from, to);
        Frame();
        Release();
        Frames(2);
    }

    // Where the last frame drew `label` (spaces ignored, one line), in the
    // occurrence'th place of the draw lists' order; nothing when it did not.
    // The windows' texts stand close: a label's glyphs lie within a space.
    static std::optional<Box> Find(const std::string& label, int occurrence = 0)
    {
        return FindLabel(label, occurrence, nullptr, 16.0f);
    }
    static ImVec2 At(const std::string& label, int occurrence = 0) { return CentreOf(Find(label, occurrence), label); }
    // Writes what the last frame drew (the whole window) as a PNG beside the
    // test program.
    static bool SavePicture(const std::string& file)
    {
        KV::test::FramePixels frame;
        glReadBuffer(GL_BACK);
        frame.Read(1280, 720);
        return frame.Save(file);
    }

    std::unique_ptr<KV::World> world;
    KV::EntityManager* entities = nullptr;
    KV::ImGuiSystem* host = nullptr;
};

} // namespace editortest
