// The JSON types that components, scenes and prefabs are written and read with.
// Components write one JSON value each to the scene's pretty writer and read it
// back from the parsed document's value.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/ostreamwrapper.h>
#include <rapidjson/prettywriter.h>

namespace KV {

using JsonOutputStream = rapidjson::OStreamWrapper;

// The pretty writer everything is saved with. JSON has no form for an infinity
// or a NaN (rapidjson would write nothing, leaving `"Key": ,`), so this writer
// never writes one: each non-finite number is replaced by a fallback and
// reported with the key it was written under. The fallback is the number at
// the same place in the list set with SetFallbacks (the scene writer passes
// the numbers of the component's prototype), else 0.
class PrettyWriter : public rapidjson::PrettyWriter<JsonOutputStream> {
    using Base = rapidjson::PrettyWriter<JsonOutputStream>;

public:
    // Hears of each replaced number: the key it was written under.
    using NonFiniteReport = std::function<void(std::string_view key)>;

    using Base::Base;

    bool Key(const Ch* text, rapidjson::SizeType length, bool copy = false)
    {
        lastKey.assign(text, length);
        return Base::Key(text, length, copy);
    }
    bool Key(const Ch* const& text) { return Key(text, static_cast<rapidjson::SizeType>(std::char_traits<Ch>::length(text))); }
    bool Key(const std::string& text) { return Key(text.data(), static_cast<rapidjson::SizeType>(text.size())); }

    bool Double(double value);

    // Numbers written from now on count from 0 against `numbers` (not owned;
    // null for none); replaced ones go to `report` (null: one line on standard
    // output).
    void SetFallbacks(const std::vector<double>* numbers, NonFiniteReport report);
    // Every number written from now on is also appended to `out` (null stops).
    void RecordNumbers(std::vector<double>* out) { recorded = out; }

private:
    std::string lastKey;
    const std::vector<double>* fallbacks = nullptr;
    NonFiniteReport report;
    std::size_t written = 0;
    std::vector<double>* recorded = nullptr;
};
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
