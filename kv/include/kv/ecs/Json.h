// The JSON types that components, scenes and prefabs are written and read with.
// Components write one JSON value each to the scene's pretty writer and read it
// back from the parsed document's value.
#pragma once

#include <ostream>

#include <rapidjson/document.h>
#include <rapidjson/ostreamwrapper.h>
#include <rapidjson/prettywriter.h>

namespace KV {

using JsonOutputStream = rapidjson::OStreamWrapper;
using PrettyWriter = rapidjson::PrettyWriter<JsonOutputStream>;
using JsonValue = rapidjson::Value;
using JsonDocument = rapidjson::Document;

} // namespace KV
