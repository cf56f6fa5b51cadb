// Any bytes as a scene file: parsed as the world parses scenes, loaded into
// an emptied store, then written back out and loaded once more, so that what
// the reader accepts the writer can express.
#include "FuzzSetup.h"
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "FuzzStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzing::FuzzStore store;
    KV::JsonDocument document;
    KV::ParseJson(document, std::string_view(reinterpret_cast<const char*>(data), size));
    if (document.HasParseError())
        return 0;

    store.manager.Clear();
    store.manager.Deserialize(document);

    std::ostringstream text;
    {
        KV::JsonOutputStream stream(text);
        KV::PrettyWriter writer(stream);
        store.manager.Serialize(writer);
    }
    store.manager.Clear();
    KV::JsonDocument saved;
    KV::ParseJson(saved, text.str());
    if (saved.HasParseError())
        __builtin_trap(); // the writer produced something that is not JSON
    store.manager.Deserialize(saved);
    store.manager.Clear();
    return 0;
}
