// Type-erased access to a component's fields for the editor: each reflected
// field becomes a named model over a pointer into a component copy, and one
// ImGui editor per field kind draws and edits it. A component type lists its
// reflected fields once, in a FieldTable, by display name and member.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "kv/core/Math.h"

namespace TypeErase {

using Text = char[256];

// A pointer to one field, tagged with its kind. The alternatives' order is the
// kind index the editors dispatch on.
using FieldRef = std::variant<int*, float*, bool*, unsigned int*, KV::KMFLOAT3*, KV::KMFLOAT4*, Text*>;

class Concept {
public:
    virtual ~Concept() = default;
    virtual std::unique_ptr<Concept> Clone() const = 0;
    virtual FieldRef Get() const = 0;
    virtual const std::string& Name() const = 0;
};

template <class T>
class Model;

// One model per field kind; it points into a component copy and never owns it.
template <class T>
class Model<T&> final : public Concept {
public:
    Model(T& field, std::string name) : ref(&field), name(std::move(name)) {}
    std::unique_ptr<Concept> Clone() const override { return std::make_unique<Model>(*this); }
    FieldRef Get() const override { return FieldRef(ref); }
    const std::string& Name() const override { return name; }

private:
    T* ref;
    std::string name;
};

template <class T>
std::shared_ptr<Concept> MakeModel(T& field, std::string name)
{
    return std::make_shared<Model<T&>>(field, std::move(name));
}

// Fields by display name; iteration follows the names' byte order, which is
// the order in which the inspector draws them.
using FieldMap = std::map<std::string, std::shared_ptr<Concept>>;

// A member of T of one of the reflected kinds.
template <class T>
using FieldMember = std::variant<int T::*, float T::*, bool T::*, unsigned int T::*, KV::KMFLOAT3 T::*,
                                 KV::KMFLOAT4 T::*, Text T::*>;

template <class T>
struct FieldRow {
    std::string name;
    FieldMember<T> member;
};

// The reflected fields of one component type, filled by a static initialiser
// beside the type's editor registration. A type with no rows reflects nothing.
template <class T>
class FieldTable {
public:
    static FieldTable& Get()
    {
        static FieldTable table;
        return table;
    }

    void Set(std::string displayName, std::vector<FieldRow<T>> fields)
    {
        name = std::move(displayName);
        rows = std::move(fields);
    }
    const std::string& DisplayName() const { return name; }
    const std::vector<FieldRow<T>>& Rows() const { return rows; }

private:
    std::string name;
    std::vector<FieldRow<T>> rows;
};

// Models over the reflected fields of `component`; the map must not outlive it.
template <class T>
FieldMap Reflect(T& component)
{
    FieldMap map;
    for (const FieldRow<T>& row : FieldTable<T>::Get().Rows()) {
        std::visit([&](auto member) { map.emplace(row.name, MakeModel(component.*member, row.name)); },
                   row.member);
    }
    return map;
}

// One ImGui widget per kind, labelled (and identified) by the field's name;
// each writes the edit straight into the field.
void EditField(int* field, const std::string& name);
void EditField(float* field, const std::string& name);
void EditField(bool* field, const std::string& name);
void EditField(unsigned int* field, const std::string& name);
void EditField(KV::KMFLOAT3* field, const std::string& name);
void EditField(KV::KMFLOAT4* field, const std::string& name);
void EditField(Text* field, const std::string& name);

void DrawField(const std::shared_ptr<Concept>& field);

} // namespace TypeErase
