/*
 * Keeps a renderer component's asset names in fixed-size text fields, turns them into GL handles
 * and a uniform set held in a shared registry, and reads and writes the component as JSON. The
 * setters only mark it dirty, and only when a name really changes; ResetUniforms or Refresh then
 * do the work and clear the flag. ResetUniforms rebuilds the uniform set with defaults, while
 * Refresh keeps the values of uniforms the new program shares with the old. Deserialize resets
 * every field, replaces the registry entry, then overlays uniform values from the file.
 */
#include "kv/render/Renderer.h"

#include "kv/ecs/ComponentJson.h"

#include "kv/render/ResourceManager.h"

#include <cstring>
#include <iostream>

namespace KV::COMPONENT {

namespace {

// Copies at most TextSize - 1 characters and always ends the field with a terminator, so a longer
// text is cut rather than written past the field.
void CopyText(char* out, std::string_view text) {
    const std::size_t n = text.size() < Renderer::TextSize ? text.size() : Renderer::TextSize - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// Sets the field when the (cut) text differs; true when it did.
bool ChangeText(char* field, std::string_view text) {
    // The text is cut first, so a long name whose cut form equals the field counts as unchanged
    // and does not mark the renderer dirty.
    char cut[Renderer::TextSize];
    CopyText(cut, text);
    if (std::strcmp(cut, field) == 0)
        return false;
    std::memcpy(field, cut, Renderer::TextSize);
    return true;
}

// Sets only the four diagonal elements to 1 on a default-constructed matrix.
KMFLOAT4X4 IdentityMatrix() {
    KMFLOAT4X4 m;
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1.0f;
    return m;
}

// A 4 x 4 value is held row by row; its JSON lists it column by column.
float& MatrixElementOfJsonIndex(KMFLOAT4X4& m, int k) {
    // Traced: JSON index 1 gives flat 4, so m[1][0], row 1 of column 0; index 4 gives flat 1, so
    // m[0][1], row 0 of column 1.
    const int flat = 4 * (k % 4) + k / 4;
    return m.m[flat / 4][flat % 4];
}

// Writes one uniform value in the shape ReadValue accepts: a bool, a number, or an array of
// numbers.
void WriteValue(PrettyWriter& writer, const ShaderValueBase& value) {
    switch (value.type) {
    case UniformType::Bool:
        writer.Bool(*value.As<bool>());
        break;
    case UniformType::Int:
        writer.Int(*value.As<std::int32_t>());
        break;
    case UniformType::UInt:
        writer.Int(static_cast<std::int32_t>(*value.As<std::uint32_t>()));
        break;
    case UniformType::Float:
        writer.Double(*value.As<float>());
        break;
    case UniformType::Double:
        writer.Double(*value.As<double>());
        break;
    case UniformType::Vec2:
    case UniformType::Vec3:
    case UniformType::Vec4: {
        const auto* floats = static_cast<const float*>(value.data);
        // The count is the value's byte size over sizeof(float), so a value of 12 bytes writes
        // three numbers.
        const std::size_t n = UniformValueSize(value.type) / sizeof(float);
        writer.StartArray();
        for (std::size_t i = 0; i < n; ++i)
            writer.Double(floats[i]);
        writer.EndArray();
        break;
    }
    case UniformType::Mat4: {
        // Copied because MatrixElementOfJsonIndex takes a non-const reference.
        KMFLOAT4X4 m = *value.As<KMFLOAT4X4>();
        writer.StartArray();
        for (int k = 0; k < 16; ++k)
            writer.Double(MatrixElementOfJsonIndex(m, k));
        writer.EndArray();
        break;
    }
    }
}

// Reads the JSON value into the uniform value by the uniform's type; false (and
// nothing stored) when the JSON has another kind or too few numbers.
bool ReadValue(const JsonValue& json, ShaderValueBase& value) {
    // True only when the JSON is an array whose first n entries are all floats; extra entries are
    // ignored. All are checked before any is stored.
    const auto numbers = [&](std::size_t n) {
        if (!json.IsArray() || json.Size() < n)
            return false;
        for (rapidjson::SizeType i = 0; i < n; ++i)
            if (!ComponentJson::IsFloat(json[i]))
                return false;
        return true;
    };
    switch (value.type) {
    case UniformType::Bool:
        if (!json.IsBool())
            return false;
        *value.As<bool>() = json.GetBool();
        return true;
    case UniformType::Int:
        if (!json.IsInt())
            return false;
        *value.As<std::int32_t>() = json.GetInt();
        return true;
    case UniformType::UInt:
        if (!json.IsInt())
            return false;
        *value.As<std::uint32_t>() = static_cast<std::uint32_t>(json.GetInt());
        return true;
    case UniformType::Float:
        if (!ComponentJson::IsFloat(json))
            return false;
        *value.As<float>() = json.GetFloat();
        return true;
    case UniformType::Double:
        if (!json.IsNumber())
            return false;
        *value.As<double>() = json.GetDouble();
        return true;
    case UniformType::Vec2:
    case UniformType::Vec3:
    case UniformType::Vec4: {
        const std::size_t n = UniformValueSize(value.type) / sizeof(float);
        if (!numbers(n))
            return false;
        auto* floats = static_cast<float*>(value.data);
        for (rapidjson::SizeType i = 0; i < n; ++i)
            floats[i] = json[i].GetFloat();
        return true;
    }
    case UniformType::Mat4: {
        if (!numbers(16))
            return false;
        KMFLOAT4X4& m = *value.As<KMFLOAT4X4>();
        for (int k = 0; k < 16; ++k)
            MatrixElementOfJsonIndex(m, k) = json[static_cast<rapidjson::SizeType>(k)].GetFloat();
        return true;
    }
    }
    return false;
}

} // namespace

// The text fields are filled before ResetUniforms, which reads them; dirty starts true and
// uniformSetId at 0 so that it runs and creates a registry entry.
Renderer::Renderer(std::string textureName, float alphaValue, std::string vertexShaderPath,
                   std::string fragmentShaderPath, std::string meshName, int mode, bool isEnabled)
    : alpha(alphaValue), drawMode(mode), enabled(isEnabled), dirty(true), uniformSetId(0) {
    CopyText(texture, textureName);
    CopyText(vertexShader, vertexShaderPath);
    CopyText(fragmentShader, fragmentShaderPath);
    CopyText(mesh, meshName);
    ResetUniforms();
}

// A missing mesh gives a vertex count of 0; an empty or missing texture name gives texture id 0
// without a lookup for the empty name.
void Renderer::ResolveHandles() {
    ResourceManager& resources = ResourceManager::Instance();
    vao = resources.GetMeshVao(mesh);
    const VertexBuffer* buffer = resources.GetMesh(mesh);
    vertexCount = buffer ? static_cast<std::int32_t>(buffer->GetVertexCount()) : 0;
    const Texture* image = texture[0] != '\0' ? resources.GetTexture(texture) : nullptr;
    textureId = image ? image->GetId() : 0;
}

// Runs only when dirty, and discards any values the set held before.
void Renderer::ResetUniforms() {
    if (!dirty)
        return;
    UniformSetRegistry& registry = UniformSetRegistry::Instance();
    const ShaderProgram* shaderProgram = ResourceManager::Instance().GetShaderProgram(vertexShader, fragmentShader);
    // Id 0 means no registry entry yet, so one is created on first use and reused afterwards.
    if (uniformSetId == 0)
        uniformSetId = registry.Create();
    // With no shader program the set is empty and program becomes 0.
    const UniformSet fresh = shaderProgram ? shaderProgram->BuildUniformSet() : UniformSet{};
    registry.Set(uniformSetId, fresh);
    program = shaderProgram ? shaderProgram->GetId() : 0;

    // Overwrites a default only when the program declares the name and As yields a pointer for
    // that value's type.
    const auto preset = [&](const char* name, auto value) {
        const auto found = fresh.find(name);
        if (found == fresh.end())
            return;
        if (auto* stored = found->second->template As<decltype(value)>())
            *stored = value;
    };
    preset("mvp", IdentityMatrix());
    preset("src", KMFLOAT4{0, 0, 1, 1});
    preset("color", KMFLOAT4{1, 1, 1, 1});

    ResolveHandles();
    dirty = false;
}

// When the program id differs, a fresh set is built and each uniform also in the old set takes its
// old value; CopyShaderValue copies only between equal types, so a uniform whose type changed
// keeps its default. When the id is unchanged the set is left alone.
void Renderer::Refresh() {
    if (!dirty)
        return;
    const ShaderProgram* shaderProgram = ResourceManager::Instance().GetShaderProgram(vertexShader, fragmentShader);
    const std::uint32_t id = shaderProgram ? shaderProgram->GetId() : 0;
    if (id != program) {
        UniformSetRegistry& registry = UniformSetRegistry::Instance();
        const UniformSet old = registry.Get(uniformSetId);
        const UniformSet fresh = shaderProgram ? shaderProgram->BuildUniformSet() : UniformSet{};
        registry.Set(uniformSetId, fresh);
        program = id;
        for (const auto& [name, value] : fresh) {
            const auto previous = old.find(name);
            if (previous != old.end() && previous->second && value)
                CopyShaderValue(*previous->second, *value);
        }
    }
    // Runs even without a program change, since a new mesh or texture name may be what made the
    // renderer dirty.
    ResolveHandles();
    dirty = false;
}

void Renderer::SetTexture(std::string name) {
    dirty |= ChangeText(texture, name);
}

void Renderer::SetVertexShader(std::string path) {
    dirty |= ChangeText(vertexShader, path);
}

void Renderer::SetFragmentShader(std::string path) {
    dirty |= ChangeText(fragmentShader, path);
}

void Renderer::SetMesh(std::string name) {
    dirty |= ChangeText(mesh, name);
}

void Renderer::UploadUniforms() const {
    for (const auto& [name, value] : GetUniforms())
        if (value)
            value->Upload();
}

void Renderer::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    writer.Key("DrawMode");
    writer.Uint(static_cast<unsigned>(drawMode));
    writer.Key("VertexShader");
    writer.String(vertexShader);
    writer.Key("FragmentShader");
    writer.String(fragmentShader);
    writer.Key("Uniforms");
    writer.StartArray();
    // mvp is never written; on reading it keeps its identity default.
    for (const auto& [name, value] : GetUniforms()) {
        if (name == "mvp" || !value)
            continue;
        writer.StartObject();
        writer.Key("Name");
        writer.String(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
        writer.Key("Value");
        WriteValue(writer, *value);
        writer.EndObject();
    }
    writer.EndArray();
    writer.Key("Mesh");
    writer.String(mesh);
    writer.Key("Texture");
    writer.String(texture);
    writer.Key("Enabled");
    writer.Bool(enabled);
    writer.Key("Alpha");
    writer.Double(alpha);
    writer.EndObject();
}

void Renderer::Deserialize(const JsonValue& value) {
    // Members the file leaves out take the file's defaults; broken ones take
    // them too, with one line for the whole renderer.
    alpha = 1.0f;
    drawMode = Triangles;
    vertexShader[0] = fragmentShader[0] = mesh[0] = texture[0] = '\0';
    enabled = true;
    ComponentJson::MemberReader reader(value, "Renderer", ComponentJson::Absent::Silent);
    reader.Float("Alpha", alpha);
    if (const JsonValue* mode = reader.Member("DrawMode", [](const JsonValue& m) { return m.IsUint(); }))
        drawMode = static_cast<std::int32_t>(mode->GetUint());
    reader.Text("VertexShader", vertexShader, TextSize);
    reader.Text("FragmentShader", fragmentShader, TextSize);
    reader.Text("Mesh", mesh, TextSize);
    reader.Text("Texture", texture, TextSize);
    reader.Bool("Enabled", enabled);

    // Forcing dirty and dropping the old entry makes ResetUniforms create a new entry with the
    // program's defaults, so no uniform value from the previous state survives.
    dirty = true;
    UniformSetRegistry::Instance().Remove(uniformSetId);
    uniformSetId = 0;
    ResetUniforms();

    // Without a Uniforms array, every uniform keeps the default set above.
    const JsonValue* uniforms = reader.Member("Uniforms", [](const JsonValue& m) { return m.IsArray(); });
    if (!uniforms)
        return;
    // Each declared uniform (except mvp and alpha) reads every element whose Name matches, so of
    // duplicates the last readable one wins. Elements that are not objects or lack a string Name
    // or a Value are passed over, as are names the program lacks.
    for (const auto& [name, stored] : GetUniforms()) {
        if (name == "mvp" || name == "alpha" || !stored)
            continue;
        for (const JsonValue& element : uniforms->GetArray()) {
            if (!element.IsObject())
                continue;
            const auto elementName = element.FindMember("Name");
            const auto elementValue = element.FindMember("Value");
            if (elementName == element.MemberEnd() || !elementName->value.IsString() ||
                elementValue == element.MemberEnd() || name != elementName->value.GetString())
                continue;
            if (!ReadValue(elementValue->value, *stored))
                std::cout << "Renderer: uniform \"" << name << "\" has a value of the wrong kind; it is left as it was\n";
        }
    }
}

} // namespace KV::COMPONENT
