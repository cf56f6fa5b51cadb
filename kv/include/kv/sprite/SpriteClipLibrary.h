// The process-wide table of sprite sheets: each sheet is a list of clips kept
// under a 64-bit id that the library hands out (from 1, never twice in one run;
// 0 names no sheet). Components hold only a sheet id and a clip name, so every
// component naming one sheet sees the same clips.
//
// Lookups happen for every animated entity several times a step, hence the hash
// map. An id that names no sheet is no error: it reads as an empty sheet.
#pragma once

#include "kv/sprite/SpriteClip.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace KV {

class SpriteClipLibrary {
public:
    // Created on first use, destroyed at exit with every sheet.
    static SpriteClipLibrary& Instance();

    SpriteClipLibrary(const SpriteClipLibrary&) = delete;
    SpriteClipLibrary& operator=(const SpriteClipLibrary&) = delete;

    // A new, empty sheet under the next id.
    std::uint64_t CreateSheet();
    void CreateSheet(std::uint64_t& id) { id = CreateSheet(); }

    // The sheet's clips, to read or edit in place; valid until the sheet is
    // removed. For an id that names no sheet (0 included) the caller gets a
    // scratch list, emptied before every such lookup and belonging to no id:
    // nothing is stored, so stale ids never make the table grow.
    std::vector<SpriteClip>& GetClips(const std::uint64_t& id);
    // The sheet's clips, or null when the id names no sheet.
    const std::vector<SpriteClip>* FindClips(std::uint64_t id) const;

    // Appends a copy to the sheet; to an id that names no sheet it adds nothing
    // that can be found again.
    void AddClip(const std::uint64_t& id, const SpriteClip& clip);
    // Removes the sheet and its clips; an unknown id does nothing.
    void RemoveSheet(const std::uint64_t& id);
    // Erases one clip, keeping the order of the rest; a position past the end
    // does nothing.
    void RemoveClip(const std::uint64_t& id, std::size_t position);

    bool HasSheet(std::uint64_t id) const { return sheets.count(id) != 0; }
    std::size_t SheetCount() const { return sheets.size(); }
    // The last id handed out.
    std::uint64_t LastId() const { return counter; }

private:
    SpriteClipLibrary();

    std::unordered_map<std::uint64_t, std::vector<SpriteClip>> sheets;
    std::uint64_t counter = 0;
    std::vector<SpriteClip> scratch;
};

} // namespace KV
