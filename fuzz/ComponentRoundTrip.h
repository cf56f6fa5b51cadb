// What every component reader must do with any JSON value: read what is well
// formed and keep its previous value for the rest, then write something that
// is JSON again and that reads back to the very same record (written once
// more, it gives the same text). A broken promise ends the run with a trap.
#pragma once

#include <sstream>
#include <string>

#include "kv/ecs/Json.h"

namespace fuzzing {

template <class T>
std::string Write(const T& component)
{
    std::ostringstream text;
    {
        KV::JsonOutputStream stream(text);
        KV::PrettyWriter writer(stream);
        component.Serialize(writer);
    }
    return text.str();
}

// Reads `value` (and, for an object, each of its members in turn, which puts
// nested values in a reader's way) into `component`, then checks that what it
// writes reads back unchanged. Returns the text written.
template <class T>
std::string ReadWriteRead(const KV::JsonValue& value, T& component)
{
    component.Deserialize(value);
    if (value.IsObject()) {
        for (const auto& member : value.GetObject())
            component.Deserialize(member.value);
    }
    const std::string written = Write(component);
    KV::JsonDocument saved;
    KV::ParseJson(saved, written);
    if (saved.HasParseError())
        __builtin_trap(); // the writer produced something that is not JSON
    T again;
    again.Deserialize(saved);
    if (Write(again) != written)
        __builtin_trap(); // what was written does not read back to the same record
    return written;
}

template <class T>
void ReadWriteRead(const KV::JsonValue& value)
{
    T component;
    ReadWriteRead(value, component);
}

} // namespace fuzzing
