// Any bytes as a scene file on disk, loaded as the game loads its scenes
// (World::LoadScene: the file read and parsed, a document that holds no scene
// refused) into an emptied store, then written back out and loaded once more,
// so that what the reader accepts the writer can express. A load that says it
// loaded nothing has changed nothing.
#include "FuzzSetup.h"
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "FuzzFiles.h"
#include "FuzzStore.h"
#include "kv/ecs/ComponentOps.h"
#include "kv/ecs/Json.h"
#include "kv/ecs/WorldCore.h"

namespace {

// The world as scenes are loaded into it, its store of small pools as the
// other reader targets have it.
class FuzzWorld : public KV::WorldCore {
public:
    FuzzWorld()
    {
        entityManager = std::make_unique<KV::EntityManager>(eventManager.get(), fuzzing::kPoolCapacity);
        entityManager->Initialize(this, capacity);
        entityManager->OnCreate(capacity);
        KV::SetCurrentEntityManager(entityManager.get());
        fuzzing::RegisterComponents(*entityManager);
    }
    KV::EntityManager& Entities() { return *entityManager; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzWorld world;
    static const std::string input = fuzzing::Folder() + "/Fuzz.scene";
    static const std::string saved = fuzzing::Folder() + "/Saved.scene";
    KV::EntityManager& entities = world.Entities();
    fuzzing::WriteFile(input, reinterpret_cast<const char*>(data), size);

    world.Clear();
    if (!world.LoadScene(input)) {
        if (entities.GetAliveCount() != 0)
            __builtin_trap(); // a refused file left entities behind
        return 0;
    }

    std::ostringstream text;
    {
        KV::JsonOutputStream stream(text);
        KV::PrettyWriter writer(stream);
        entities.Serialize(writer);
    }
    const std::string written = text.str();
    fuzzing::WriteFile(saved, written.data(), written.size());
    world.Clear();
    if (!world.LoadScene(saved))
        __builtin_trap(); // the writer produced something the world does not load
    world.Clear();
    return 0;
}
