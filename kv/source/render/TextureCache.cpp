/*
 * Keeps one uploaded Texture per name and loads images from files under a base folder. Prefetch
 * hands a batch of names to a single background task, which decodes them in order and fulfils one
 * promise per name. GetOrLoad takes the decoded image from the matching future, or decodes on the
 * spot, and does the GL upload on the calling thread. Failures are printed once per name but not
 * cached, so a later call tries again. The changes counter goes up whenever a texture is added or
 * removed.
 */
#include "kv/render/TextureCache.h"

#include "kv/render/ImageReaders.h"
#include "kv/render/ResourcePath.h"

#include <iostream>

namespace KV {

TextureCache::TextureCache() : basePath(ExecutableBasePath()) {}

// A non-empty folder always ends in '/' so names can be appended to it; an empty one stays empty.
TextureCache::TextureCache(std::string baseFolder) : basePath(std::move(baseFolder)) {
    if (!basePath.empty() && basePath.back() != '/')
        basePath += '/';
}

// Only the text after the last dot counts, and the match in Decode is case-sensitive. So "a.BMP"
// goes to DecodeImage, and a name with no dot is returned whole.
std::string_view TextureCache::GetFileExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

// Reads no cache member and takes the base path as a parameter, so the worker thread can run it.
// opened stays false when the file cannot be read; a reader failure leaves image empty and fills
// error.
TextureCache::Decoded TextureCache::Decode(const std::string& basePath, const std::string& name) {
    Decoded decoded;
    decoded.path = ResolveResourcePath(basePath, name);
    const auto file = ReadWholeFile(decoded.path);
    if (!file)
        return decoded;
    decoded.opened = true;
    const std::string_view extension = GetFileExtension(name);
    if (extension == "bmp")
        decoded.image = ReadBmp(*file, decoded.error);
    else if (extension == "dds")
        decoded.image = ReadDds(*file, decoded.error);
    else
        decoded.image = DecodeImage(*file, decoded.error);
    return decoded;
}

void TextureCache::Prefetch(const std::vector<std::string>& names) {
    // One worker, in the order given: more would decode sooner, but each
    // thread leaves the C library an arena of its own for the rest of the run.
    std::vector<std::pair<std::string, std::promise<Decoded>>> jobs;
    for (const std::string& name : names) {
        // Names already uploaded or already pending are skipped. Because each future is registered
        // inside this loop, repeats within the same list are dropped too.
        if (entries.count(name) != 0 || prefetched.count(name) != 0)
            continue;
        jobs.emplace_back(name, std::promise<Decoded>());
        prefetched.emplace(name, jobs.back().second.get_future());
    }
    if (jobs.empty())
        return;
    // The lambda keeps its own copy of the base path and owns the promises. The future stored in
    // workers blocks in its destructor until the task ends.
    workers.push_back(std::async(std::launch::async, [base = basePath, jobs = std::move(jobs)]() mutable {
        for (auto& [name, result] : jobs)
            result.set_value(Decode(base, name));
    }));
}

Texture* TextureCache::GetOrLoad(const std::string& name) {
    if (const auto found = entries.find(name); found != entries.end())
        return &found->second;

    Decoded decoded;
    if (const auto early = prefetched.find(name); early != prefetched.end()) {
        // get waits until the worker reaches this name, which may mean decoding earlier names of
        // the batch first. The entry is then erased, because a future can be read only once.
        decoded = early->second.get();
        prefetched.erase(early);
    } else {
        decoded = Decode(basePath, name);
    }
    if (!decoded.image) {
        // reported lets only the first failure per name print; Clear empties it so failures print
        // again.
        if (reported.insert(name).second) {
            if (!decoded.opened)
                std::cout << "Texture \"" << name << "\" cannot be opened (" << decoded.path << ")\n";
            else
                std::cout << "Texture \"" << name << "\" not loaded: " << decoded.error << '\n';
        }
        return nullptr;
    }

    ++changes;
    // try_emplace default-constructs the Texture, which generates its GL name, before the upload.
    Texture& texture = entries.try_emplace(name).first->second;
    texture.Upload(*decoded.image);
    return &texture;
}

bool TextureCache::Remove(const std::string& name) {
    // A pending prefetch for the name is dropped too. The worker still fulfils that promise, but
    // its result is discarded, and a later GetOrLoad decodes the file again.
    prefetched.erase(name);
    if (entries.erase(name) == 0)
        return false;
    ++changes;
    return true;
}

void TextureCache::Clear() {
    // Decodes still running finish before the cache is emptied.
    workers.clear();
    prefetched.clear();
    // Counted as a change only when there were uploaded textures to drop.
    if (!entries.empty())
        ++changes;
    entries.clear();
    reported.clear();
}

} // namespace KV
