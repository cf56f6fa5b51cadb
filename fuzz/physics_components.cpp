// Feeds arbitrary JSON to the readers of the transform, physics and drawing
// components:
// each must read what is well formed, keep its previous value for everything
// else, and never throw or read out of bounds.
#include "FuzzSetup.h"
#include "kv/ecs/Json.h"
#include "kv/physics/AABB.h"
#include "kv/physics/BC.h"
#include "kv/physics/ConstForce.h"
#include "kv/physics/LForce.h"
#include "kv/physics/Metrics.h"
#include "kv/physics/PhyObjProperties.h"
#include "kv/transform/Transform.h"
#include "kv/render/Camera.h"
#include "kv/render/Renderer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

template <class T>
void Read(const KV::JsonValue& value) {
    T component;
    component.Deserialize(value);
    if (value.IsObject()) {
        for (const auto& member : value.GetObject()) component.Deserialize(member.value);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    KV::JsonDocument document;
    KV::ParseJson(document, text);
    if (document.HasParseError()) {
        return 0;
    }
    Read<KV::COMPONENT::Transform>(document);
    Read<KV::COMPONENT::PhyObjProperties>(document);
    Read<KV::COMPONENT::Metrics>(document);
    Read<KV::COMPONENT::AABB>(document);
    Read<KV::COMPONENT::BC>(document);
    Read<KV::COMPONENT::LForce>(document);
    Read<KV::COMPONENT::ConstForce>(document);
    Read<KV::COMPONENT::Camera>(document);
    Read<KV::COMPONENT::Renderer>(document);
    return 0;
}
