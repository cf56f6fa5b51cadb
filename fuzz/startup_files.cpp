// Feeds arbitrary text to the readers start-up runs on files beside the
// program: the settings of "config.ini", the scan of a scene or prefab for the
// textures to decode ahead, and the scan of a shader for its uniforms. Each
// must answer within bounds for any text: settings inside their ranges, names
// taken from the text itself, and no read past the input.
#include "FuzzSetup.h"

#include "kv/app/GameSettings.h"
#include "kv/render/TextureNameScan.h"
#include "kv/render/UniformScan.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const KV::GameSettings settings = KV::ParseGameSettings(text);
    if (settings.windowWidth < 1 || settings.windowWidth > 16384 || settings.windowHeight < 1 ||
        settings.windowHeight > 16384)
        __builtin_trap();

    std::vector<std::string> names;
    KV::CollectTextureNames(text, names);
    std::size_t total = 0;
    for (const std::string& name : names) {
        if (name.empty())
            __builtin_trap();
        total += name.size();
    }
    if (total > size)
        __builtin_trap(); // every name is made of distinct bytes of the text

    KV::DeclaredUniforms uniforms;
    KV::ScanUniformDeclarations(text, uniforms);
    for (const auto& [name, type] : uniforms) {
        if (name.size() >= size || KV::UniformValueSize(type) == 0)
            __builtin_trap();
    }
    return 0;
}
