// The per-entity state of a sprite-sheet animation: which sheet of the clip
// library the entity plays, which clip of it is current, which frame of the clip
// shows and for how long it has shown, and whether it runs. The frames stay in
// the library. A plain value: copies name the same sheet and share its clips.
//
// In scene and prefab files the component carries its sheet's clips in full;
// reading one gives the component a sheet of its own. Sheet ids are never
// written: they mean nothing outside the running program.
#pragma once

#include "kv/core/BoundedCopy.h"
#include "kv/ecs/ComponentData.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace KV::COMPONENT {

struct SpriteSheetAnimation : IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::SpriteSheetAnimation";
    static constexpr std::size_t NameSize = 256;

    void Serialize(PrettyWriter& writer) const override;
    // Drops the sheet the component named, then fills a new one from "Clips".
    // A missing or mistyped member is reported in one line and keeps its value;
    // a broken clip or frame is skipped whole; names are cut to 255 characters.
    void Deserialize(const JsonValue& value) override;

    // Cut to 255 characters.
    void SetCurrentClip(std::string_view name) { CopyBounded(currentClip, name); }

    std::uint64_t spriteSheetId = 0; // 0: no sheet yet
    char currentClip[NameSize] = {};
    std::uint32_t currentFrame = 0;
    float elapsed = 0.0f;            // game seconds the current frame has shown
    bool playing = true;
};

} // namespace KV::COMPONENT
