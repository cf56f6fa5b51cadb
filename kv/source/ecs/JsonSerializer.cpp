/*
 * Opens JSON files for writing, with four-space indented output, and for reading, where a failed
 * read keeps only its result and a parse error leaves the document null.
 */
#include "kv/ecs/JsonSerializer.h"

#include <iostream>

#include "platform/Files.h"

namespace KV {

JsonWriter::JsonWriter(const std::string& path)
    : file(platform::NativePath(path), std::ios::out | std::ios::trunc | std::ios::binary), stream(file), writer(stream)
{
    writer.SetIndent(' ', 4);
}

JsonReader::JsonReader(const std::string& path)
{
    std::string text;
    read = platform::ReadFileText(path, text);
    if (read != platform::FileRead::Read)
        return;
    ParseJson(document, text);
    if (document.HasParseError())
        document.SetNull();
}

bool ReportSerialListFault(const std::string& path, const char* reason)
{
    std::cout << "JSON list " << path << " not read: " << reason << '\n';
    // Always returns false, so a caller can report the fault and fail in one return statement.
    return false;
}

} // namespace KV
