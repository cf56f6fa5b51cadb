// The JSON types that components, scenes and prefabs are written and read with.
// Components write one JSON value each to the scene's pretty writer and read it
// back from the parsed document's value.
#pragma once

#include <ostream>
#include <string_view>

#include <rapidjson/document.h>
#include <rapidjson/ostreamwrapper.h>
#include <rapidjson/prettywriter.h>

namespace KV {

using JsonOutputStream = rapidjson::OStreamWrapper;
using PrettyWriter = rapidjson::PrettyWriter<JsonOutputStream>;
using JsonValue = rapidjson::Value;
using JsonDocument = rapidjson::Document;

// Every file we read is parsed without recursion: a text of any nesting depth
// parses or fails with an error the caller reports, instead of running the
// parser out of stack. (The document frees its values in one pool, so
// destroying a deep one does not recurse either.)
constexpr unsigned JsonParseFlags = rapidjson::kParseIterativeFlag;

inline JsonDocument& ParseJson(JsonDocument& document, std::string_view text)
{
    return document.Parse<JsonParseFlags>(text.data(), text.size());
}

template <class InputStream>
JsonDocument& ParseJsonStream(JsonDocument& document, InputStream& stream)
{
    return document.ParseStream<JsonParseFlags>(stream);
}

} // namespace KV
