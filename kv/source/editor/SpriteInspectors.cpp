/*
 * Registers the sprite-sheet animation component's editor and draws its inspector. The inspector
 * copies the component and edits its play flag, frame, elapsed time and current clip name. It then
 * lists the clips the shared clip library holds for the component's sprite sheet: clip fields are
 * edited in place in the library, while the choice of current clip goes into the copy. The copy is
 * written back at the end if the entity still has the component. The Edit button finds the
 * sprite-sheet editor system of the current world and opens it on the clip's index.
 */
#include "kv/editor/SpriteInspectors.h"

#include "kv/core/BoundedCopy.h"
#include "kv/ecs/ComponentOps.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/editor/ComponentEditorRegistry.h"
#include "kv/editor/SpriteSheetEditorSystem.h"
#include "kv/sprite/SpriteClipLibrary.h"
#include "kv/sprite/SpriteSheetAnimation.h"

#include <imgui.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KV {

using COMPONENT::SpriteSheetAnimation;

namespace {

const ComponentEditorRegistration<SpriteSheetAnimation> SpriteSheetAnimationEditor{
    "Sprite Sheet Animation", {}, &SpriteSheetAnimationInspector};

// Null when there is no entity manager, no world, or no such system in the world.
SpriteSheetEditorSystem* SpriteSheetEditorOfCurrentWorld() {
    const EntityManager* entities = CurrentEntityManager();
    WorldCore* world = entities ? entities->GetWorld() : nullptr;
    return world ? world->GetSystem<SpriteSheetEditorSystem>() : nullptr;
}

// Frame count of the last clip named like the current clip, 0 when none.
std::uint32_t CurrentClipLength(const std::vector<SpriteClip>& clips, const char* current) {
    // For example, two clips with the current name holding 4 and 6 frames give 6.
    std::uint32_t count = 0;
    for (const SpriteClip& clip : clips)
        if (clip.HasName(current))
            count = static_cast<std::uint32_t>(clip.frames.size());
    return count;
}

} // namespace

void SpriteSheetAnimationInspector(const Entity& entity) {
    if (!HasComponent<SpriteSheetAnimation>(nullptr, entity))
        return;
    SpriteSheetAnimation animation = GetComponent<SpriteSheetAnimation>(entity);
    SpriteClipLibrary& library = SpriteClipLibrary::Instance();
    std::vector<SpriteClip>& clips = library.GetClips(animation.spriteSheetId);

    ImGui::Checkbox("Play", &animation.playing);
    const std::uint32_t length = CurrentClipLength(clips, animation.currentClip);
    const std::uint32_t first = 0;
    // A 5-frame clip gives a slider from 0 to 4; no clip gives 0 to 0.
    const std::uint32_t last = length == 0 ? 0 : length - 1;
    ImGui::SliderScalar("currentFrame", ImGuiDataType_U32, &animation.currentFrame, &first, &last, "%u");
    ImGui::DragFloat("Elapsed", &animation.elapsed, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::InputText("Current Clip", animation.currentClip, sizeof animation.currentClip);

    const bool open = ImGui::TreeNode("Clips");
    ImGui::SameLine(0.0f, 30.0f);
    if (ImGui::SmallButton("+")) {
        const std::size_t before = clips.size();
        SpriteClip clip;
        // The name uses the count before adding, so the first clip is "New Clip 0".
        clip.SetName("New Clip " + std::to_string(before));
        library.AddClip(animation.spriteSheetId, clip);
        // The new clip becomes current only when the list is open and was empty before.
        if (open && before == 0)
            animation.SetCurrentClip(clip.name);
    }
    if (open) {
        // Starting at the size means nothing is removed; the removal waits until the loop ends so
        // indices stay valid while drawing, and only the last clicked clip goes.
        std::size_t removed = clips.size();
        for (std::size_t i = 0; i < clips.size(); ++i) {
            SpriteClip& clip = clips[i];
            // Every clip node uses the same "Clip" id, so the index keeps them apart.
            ImGui::PushID(static_cast<int>(i));
            const bool current = clip.HasName(animation.currentClip);
            const std::string label = std::string(clip.name) + (current ? " (Current)" : "");
            if (ImGui::TreeNode("Clip", "%s", label.c_str())) {
                char name[SpriteClip::NameSize];
                std::memcpy(name, clip.name, sizeof name);
                // Edits a copy of the name, committed only when Enter is pressed.
                if (ImGui::InputText("Name", name, sizeof name, ImGuiInputTextFlags_EnterReturnsTrue)) {
                    // The component follows its current clip to the new name.
                    if (current)
                        animation.SetCurrentClip(name);
                    clip.SetName(name);
                }
                ImGui::Checkbox("Loop", &clip.loop);
                if (ImGui::Button("Set Current", ImVec2(90.0f, 20.0f)))
                    animation.SetCurrentClip(clip.name);
                ImGui::SameLine();
                // Opens the sprite-sheet editor's window on this clip when the
                // world has the editor; otherwise nothing.
                if (ImGui::Button("Edit", ImVec2(90.0f, 20.0f)))
                    if (SpriteSheetEditorSystem* editor = SpriteSheetEditorOfCurrentWorld()) {
                        const std::int32_t index = static_cast<std::int32_t>(i);
                        // The editor keeps the index, so it follows the position in the list
                        // rather than the clip itself.
                        editor->Open(index);
                    }
                if (ImGui::Button("Remove"))
                    removed = i;
                ImGui::TreePop();
            }
            ImGui::PopID();
        }
        if (removed < clips.size())
            library.RemoveClip(animation.spriteSheetId, removed);
        ImGui::TreePop();
    }

    // Writes back only if the entity still has the component at this point.
    if (HasComponent<SpriteSheetAnimation>(nullptr, entity))
        SetComponent<SpriteSheetAnimation>(entity, animation);
}

} // namespace KV
