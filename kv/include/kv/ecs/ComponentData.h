// Bases of every component type.
//
// Pooled components are plain records: the store copies them as raw bytes (their
// virtual-table pointer included) and never runs a destructor on them, so they
// hold only trivially copyable data and text in fixed character arrays.
// Shared components live as heap objects in the shared store and may own memory.
//
// Every component type names itself for scene and prefab files with its keyword:
//     static constexpr std::string_view TypeName = "struct KV::COMPONENT::Transform";
#pragma once

#include "kv/ecs/Json.h"

namespace KV {

class IComponentData {
public:
    virtual void Serialize(PrettyWriter& writer) const { (void)writer; }
    virtual void Deserialize(const JsonValue& value) { (void)value; }

protected:
    // Components are never destroyed through this base (the store copies bytes).
    ~IComponentData() = default;
};

class ISharedComponentData {
public:
    virtual void Serialize(PrettyWriter& writer) const { (void)writer; }
    virtual void Deserialize(const JsonValue& value) { (void)value; }
    virtual ~ISharedComponentData() = default;
    virtual ISharedComponentData* Clone() const = 0;
};

} // namespace KV
