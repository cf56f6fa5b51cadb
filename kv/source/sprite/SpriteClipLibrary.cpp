/*
 * Keeps one process-wide table from sheet ids to lists of sprite clips. CreateSheet hands out the
 * next id from a counter that only grows and adds an empty list. The other methods look a sheet up
 * by id and ignore ids that are not present.
 */
#include "kv/sprite/SpriteClipLibrary.h"

namespace KV {

SpriteClipLibrary& SpriteClipLibrary::Instance() {
    static SpriteClipLibrary library;
    return library;
}

// Starts with 8 buckets and rehashes once there are more sheets than buckets.
SpriteClipLibrary::SpriteClipLibrary() : sheets(8) {
    sheets.max_load_factor(1.0f);
}

std::uint64_t SpriteClipLibrary::CreateSheet() {
    ++counter;
    sheets.emplace(counter, std::vector<SpriteClip>{});
    return counter;
}

// An unknown id gets the shared scratch list instead. Writes to it are lost, and every stale
// lookup returns the same reference.
std::vector<SpriteClip>& SpriteClipLibrary::GetClips(const std::uint64_t& id) {
    const auto found = sheets.find(id);
    if (found != sheets.end())
        return found->second;
    // Whatever a caller left in the scratch list last time must not leak into
    // the next stale lookup.
    scratch.clear();
    return scratch;
}

// A read-only lookup that, unlike GetClips, signals a missing sheet with nullptr.
const std::vector<SpriteClip>* SpriteClipLibrary::FindClips(std::uint64_t id) const {
    const auto found = sheets.find(id);
    return found == sheets.end() ? nullptr : &found->second;
}

void SpriteClipLibrary::AddClip(const std::uint64_t& id, const SpriteClip& clip) {
    const auto found = sheets.find(id);
    // The clip is copied into the list; for an unknown id it is dropped.
    if (found != sheets.end())
        found->second.push_back(clip);
}

void SpriteClipLibrary::RemoveSheet(const std::uint64_t& id) {
    sheets.erase(id);
}

void SpriteClipLibrary::RemoveClip(const std::uint64_t& id, std::size_t position) {
    const auto found = sheets.find(id);
    if (found == sheets.end() || position >= found->second.size())
        return;
    // Later clips shift down by one, so their positions change.
    found->second.erase(found->second.begin() + static_cast<std::ptrdiff_t>(position));
}

} // namespace KV
