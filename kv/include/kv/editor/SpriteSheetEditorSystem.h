// The "Sprite Sheet Animation Editor" window: for the one selected entity with
// a Renderer and a SpriteSheetAnimation, a preview of one clip of its sheet,
// the clip's frames as image buttons and as a list, adding and deleting
// frames, and the selected frame's delay and rectangle. The clips are edited
// in the clip library in place, so every entity sharing the sheet follows.
// Opened through Open (the sprite-sheet inspector's "Edit" button).
#pragma once

#include "kv/ecs/ComponentSystem.h"

#include <cstdint>

namespace KV {

class ImGuiSystem;

class SpriteSheetEditorSystem : public ComponentSystem {
public:
    SpriteSheetEditorSystem() = default;
    ~SpriteSheetEditorSystem() override;
    SpriteSheetEditorSystem(const SpriteSheetEditorSystem&) = delete;
    SpriteSheetEditorSystem& operator=(const SpriteSheetEditorSystem&) = delete;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override {}

    // Shows the window on the clip of that index in the selected entity's sheet.
    void Open(const std::int32_t& clip);
    // The window's content for one frame.
    void OnDraw();

    bool IsOpen() const { return open; }
    bool IsPlaying() const { return playing; }
    std::int32_t GetClipIndex() const { return clipIndex; }
    std::int32_t GetSelectedFrame() const { return selectedFrame; }
    std::uint64_t GetPreviewFrame() const { return previewFrame; }

private:
    bool open = false;
    bool playing = false;
    std::uint64_t previewFrame = 0;
    float previewElapsed = 0.0f;
    std::int32_t clipIndex = 0;
    std::int32_t selectedFrame = 0;
    ImGuiSystem* host = nullptr;
};

} // namespace KV
