// A JSON file opened for writing or reading in one step: the settings file and
// lists of objects go through these. Scenes use the same pretty writer over
// their own output stream.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "kv/ecs/Json.h"
#include "platform/Files.h"

namespace KV {

// Writes one JSON document to a file with 4 blanks of indent per level.
// A file that cannot be created leaves the stream failed and drops everything.
class JsonWriter {
public:
    explicit JsonWriter(const std::string& path);
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    bool IsOpen() const { return file.is_open() && file.good(); }
    PrettyWriter& GetWriter() { return writer; }

    void StartObject() { writer.StartObject(); }
    void EndObject() { writer.EndObject(); }
    void StartArray() { writer.StartArray(); }
    void EndArray() { writer.EndArray(); }
    void Key(std::string_view key) { writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size())); }
    void Int(std::int32_t value) { writer.Int(value); }
    void Uint(std::uint32_t value) { writer.Uint(value); }
    void Int64(std::int64_t value) { writer.Int64(value); }
    void Uint64(std::uint64_t value) { writer.Uint64(value); }
    void Float(float value) { writer.Double(static_cast<double>(value)); }
    void Double(double value) { writer.Double(value); }
    void False() { writer.Bool(false); }
    void Bool(bool value) { writer.Bool(value); }
    void String(std::string_view text) { writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size())); }

private:
    std::ofstream file;
    JsonOutputStream stream;
    PrettyWriter writer;
};

// Parses a whole JSON file. A file that cannot be read whole or parsed leaves
// the document null (IsValid false); the file is closed once it is read.
class JsonReader {
public:
    explicit JsonReader(const std::string& path);

    // True when every byte of the file was read; ReadResult says why not.
    bool IsOpen() const { return read == platform::FileRead::Read; }
    platform::FileRead ReadResult() const { return read; }
    bool IsValid() const { return IsOpen() && !document.HasParseError() && !document.IsNull(); }
    const JsonDocument& GetDocument() const { return document; }
    JsonDocument& GetDocument() { return document; }

private:
    platform::FileRead read = platform::FileRead::Missing;
    JsonDocument document;
};

// Objects that write themselves as one JSON value and read that value back,
// as components do.
template <class T>
concept JsonSerializable = requires(T& object, const T& constObject, PrettyWriter& writer, const JsonValue& value) {
    constObject.Serialize(writer);
    object.Deserialize(value);
};

// Writes the list as {"Serial": [one value per object, in list order]}.
template <class List>
    requires JsonSerializable<typename List::value_type>
void WriteSerialList(const std::string& path, const List& objects)
{
    JsonWriter file(path);
    file.StartObject();
    file.Key("Serial");
    file.StartArray();
    for (const auto& object : objects)
        object.Serialize(file.GetWriter());
    file.EndArray();
    file.EndObject();
}

// Reads element i of "Serial" into object i of an existing list; elements
// beyond the list's length are ignored, objects beyond the array's keep their
// values. Returns false, with one line on standard output, when the file is
// unreadable or "Serial" is not an array.
bool ReportSerialListFault(const std::string& path, const char* reason);

template <class List>
    requires JsonSerializable<typename List::value_type>
bool ReadSerialList(const std::string& path, List& objects)
{
    JsonReader file(path);
    if (!file.IsOpen())
        return ReportSerialListFault(path, platform::DescribeFileRead(file.ReadResult()));
    if (!file.IsValid() || !file.GetDocument().IsObject())
        return ReportSerialListFault(path, "not a JSON object");
    const JsonDocument& document = file.GetDocument();
    const auto serial = document.FindMember("Serial");
    if (serial == document.MemberEnd() || !serial->value.IsArray())
        return ReportSerialListFault(path, "a.IsArray()");
    std::size_t i = 0;
    for (auto it = objects.begin(); it != objects.end() && i < serial->value.Size(); ++it, ++i) {
        try {
            it->Deserialize(serial->value[static_cast<rapidjson::SizeType>(i)]);
        } catch (const std::exception& error) {
            ReportSerialListFault(path, error.what());
        }
    }
    return true;
}

} // namespace KV
