/*
 * Shows a window that edits the frames of one sprite clip for the single selected entity that has
 * both a renderer and a sprite-sheet animation. On creation the system finds the world's ImGui
 * system, registers OnDraw as a window tied to its open flag, and sets up one query for selected
 * entities with both components; the destructor unregisters the window. Open picks the clip index
 * and shows the window. Each draw requires exactly one match, a texture and a valid clip index. It
 * then draws a looping preview, a strip of frame buttons, a frame list with add and remove, and
 * the selected frame's fields, editing the library's frames directly. Each draw ends by queuing
 * the animation back and flushing the commands.
 */
#include "kv/editor/SpriteSheetEditorSystem.h"

#include "kv/core/GameClock.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/Selected.h"
#include "kv/ecs/WorldCore.h"
#include "kv/editor/ImGuiSystem.h"
#include "kv/render/Renderer.h"
#include "kv/sprite/SpriteClipLibrary.h"
#include "kv/sprite/SpriteSheetAnimation.h"

#include <imgui.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KV {

namespace {

using COMPONENT::Renderer;
using COMPONENT::SpriteSheetAnimation;

// Moves and resizes freely: the host places only pinned windows.
WindowDesc WindowOf(bool* open)
{
    // With flags 0, the host never applies this position, or the relative size of half the display
    // width by 0.7 of its height.
    return WindowDesc{"Sprite Sheet Animation Editor", open, 0, {{0.0f, 0.0f}, ImGuiCond_Always, {0.0f, 0.0f}, true},
                      {{0.5f, 0.7f}, ImGuiCond_Always, true}};
}

ImTextureID TextureOf(std::uint32_t handle)
{
    // The GL texture name is widened to a pointer-sized integer before it becomes ImGui's texture
    // id.
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(handle));
}

} // namespace

SpriteSheetEditorSystem::~SpriteSheetEditorSystem()
{
    // The host must never call into a destroyed editor.
    if (host)
        host->RemoveWindow(ImGuiCallback(this, &SpriteSheetEditorSystem::OnDraw));
}

void SpriteSheetEditorSystem::OnCreate(std::uint32_t /*capacity*/)
{
    group = 0;
    // Registers only once, so a repeated OnCreate adds no second window; without an ImGui system
    // in the world the window is never drawn.
    if (!host && world)
    {
        host = world->GetSystem<ImGuiSystem>();
        if (host)
            host->AddWindow(ImGuiCallback(this, &SpriteSheetEditorSystem::OnDraw), WindowOf(&open));
    }
    // Clearing first leaves exactly one query, which OnDraw reads as queries[0].
    queries.clear();
    queries.push_back(EntityQuery{With<Renderer>(), With<SpriteSheetAnimation>(), With<Selected>()});
}

void SpriteSheetEditorSystem::Open(const std::int32_t& clip)
{
    open = true;
    // The index is not checked here; OnDraw checks it against the clip list on each draw.
    clipIndex = clip;
}

void SpriteSheetEditorSystem::OnDraw()
{
    if (!open)
        return;
    // The query is refreshed before its entities are read.
    RefreshQueries();
    EntityQuery& selection = queries[0];
    const std::vector<Entity> entities = selection.GetEntities();
    if (entities.size() != 1)
    {
        ImGui::TextUnformatted(entities.empty() ? "No entity with spritesheet animation/renderer found!"
                                                : "Multiple entities are selected!");
        // Queued commands are flushed on every way out of the draw.
        FlushCommands();
        return;
    }
    const Entity entity = entities.front();
    const SpriteSheetAnimation animation = selection.GetComponents<SpriteSheetAnimation>().front();
    const Renderer renderer = entityManager->GetComponent<Renderer>(entity);
    // A texture id of 0 counts as no texture.
    if (renderer.textureId == 0)
    {
        ImGui::TextUnformatted("Texture missing!");
        FlushCommands();
        return;
    }
    std::vector<SpriteClip>& clips = SpriteClipLibrary::Instance().GetClips(animation.spriteSheetId);
    if (clipIndex < 0 || static_cast<std::size_t>(clipIndex) >= clips.size())
    {
        ImGui::TextUnformatted("Select the correct clip!");
        FlushCommands();
        return;
    }
    std::vector<SpriteFrame>& frames = clips[static_cast<std::size_t>(clipIndex)].frames;
    const ImTextureID texture = TextureOf(renderer.textureId);
    const float windowWidth = ImGui::GetWindowWidth();

    // Preview.
    ImGui::SetCursorPosX(windowWidth / 2.0f - 75.0f);
    ImVec2 uv0(0.0f, 0.0f);
    ImVec2 uv1(1.0f, 1.0f);
    if (!frames.empty())
    {
        // Resets the preview when the frame list has shrunk below it.
        if (previewFrame >= frames.size())
            previewFrame = 0;
        const SpriteFrame shown = frames[previewFrame];
        // Frame rectangles are in texture UV units; X 0.25 with Width 0.25 shows u from 0.25 to
        // 0.5.
        uv0 = ImVec2(shown.X, shown.Y);
        uv1 = ImVec2(shown.X + shown.Width, shown.Y + shown.Height);
        if (playing)
        {
            previewElapsed += static_cast<float>(GetFrameTime());
            // Elapsed time restarts at 0 rather than carrying the excess, and the frame wraps;
            // with 3 frames, frame 2 is followed by frame 0.
            if (previewElapsed >= shown.Delay)
            {
                previewElapsed = 0.0f;
                previewFrame = (previewFrame + 1) % frames.size();
            }
        }
    }
    ImGui::Image(texture, ImVec2(150.0f, 150.0f), uv0, uv1, ImVec4(1, 1, 1, 1), ImVec4(0, 0, 0, 0));
    if (ImGui::Button(">"))
    {
        // Toggles playback and always restarts from the first frame.
        playing = !playing;
        previewFrame = 0;
        previewElapsed = 0.0f;
    }
    ImGui::SameLine();
    if (ImGui::Button("||"))
        playing = false;
    ImGui::SameLine();
    ImGui::TextUnformatted(playing ? "Playing" : "Not Playing");

    // Frame strip.
    ImGui::BeginChild("Frames", ImVec2(windowWidth - 30.0f, 100.0f), true, ImGuiWindowFlags_HorizontalScrollbar);
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        const SpriteFrame& f = frames[i];
        ImGui::PushID(("ssButtonName" + std::to_string(i)).c_str());
        if (ImGui::ImageButton(texture, ImVec2(60.0f, 60.0f), ImVec2(f.X, f.Y), ImVec2(f.X + f.Width, f.Y + f.Height),
                               -1, ImVec4(0, 0, 0, 0), ImVec4(1, 1, 1, 1)))
            selectedFrame = static_cast<std::int32_t>(i);
        ImGui::PopID();
        if (i + 1 < frames.size())
            ImGui::SameLine();
    }
    ImGui::EndChild();

    // Frame list.
    ImGui::BeginChild("SpriteFrame", ImVec2(windowWidth / 2.0f, -ImGui::GetFrameHeightWithSpacing()), true,
                      ImGuiWindowFlags_HorizontalScrollbar);
    ImGui::PushID("Create SpriteSheet Button");
    if (ImGui::SmallButton("+"))
        frames.push_back(SpriteFrame{1.0f, 0.0f, 0.0f, 1.0f, 1.0f});
    ImGui::PopID();
    ImGui::SameLine();
    ImGui::PushID("Delete SpriteSheet Button");
    // The selection index is left as it was, so it then points at the following frame, or past the
    // end when the last was removed.
    if (ImGui::SmallButton("-") && selectedFrame >= 0 && static_cast<std::size_t>(selectedFrame) < frames.size())
        frames.erase(frames.begin() + selectedFrame);
    ImGui::PopID();
    ImGui::Separator();
    ImGui::BeginChild("SpriteSheet Scrolling region", ImVec2(0.0f, 0.0f), false, 0);
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(("Sheet " + std::to_string(i)).c_str(), static_cast<std::int32_t>(i) == selectedFrame))
            selectedFrame = static_cast<std::int32_t>(i);
        ImGui::PopID();
    }
    ImGui::EndChild();
    ImGui::EndChild();

    // The selected frame's fields, edited in the library.
    ImGui::SameLine();
    ImGui::BeginChild("SpriteSheet Editor", ImVec2(0.0f, 0.0f), false, 0);
    // The index may be stale after a removal or a clip change, so it is checked against the
    // current frames.
    if (selectedFrame >= 0 && static_cast<std::size_t>(selectedFrame) < frames.size())
    {
        SpriteFrame& f = frames[static_cast<std::size_t>(selectedFrame)];
        ImGui::DragFloat("Delay", &f.Delay, 0.01f, 0.0f, 0.0f, "%.3f", 0);
        ImGui::DragFloat("X", &f.X, 0.01f, 0.0f, 0.0f, "%.3f", 0);
        ImGui::DragFloat("Y", &f.Y, 0.01f, 0.0f, 0.0f, "%.3f", 0);
        ImGui::DragFloat("Width", &f.Width, 0.01f, 0.0f, 0.0f, "%.3f", 0);
        ImGui::DragFloat("Height", &f.Height, 0.01f, 0.0f, 0.0f, "%.3f", 0);
    }
    ImGui::EndChild();

    // Queues the animation value read at the start back onto the entity, then flushes the queue.
    commands.SetComponent<SpriteSheetAnimation>(entity, animation);
    FlushCommands();
}

} // namespace KV
