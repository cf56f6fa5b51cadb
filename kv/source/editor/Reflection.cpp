/*
 * Draws one ImGui widget for each kind of reflected field, editing the value in place through the
 * pointer it is given. DrawField takes the pointer a field concept holds and, through std::visit,
 * calls the EditField overload that matches the pointer's type. Integers and floats are drag
 * fields, bools are check boxes and fixed text is an input box. Three- and four-float vectors are
 * edited as a float array and copied back only when a component changed.
 */
#include "kv/editor/Reflection.h"

#include <cstddef>

#include <imgui.h>

namespace TypeErase {

namespace {

// One unit per pixel dragged, for every drag field here.
constexpr float DragSpeed = 1.0f;

// The vector widgets edit a copy and write every component back when any of
// them differs; a NaN never compares equal, so it is always written back.
template <std::size_t Count>
bool EditFloats(float (&values)[Count], const float (&current)[Count], const std::string& name)
{
    // No minimum or maximum is passed, so the drag is unbounded.
    ImGui::DragScalarN(name.c_str(), ImGuiDataType_Float, values, static_cast<int>(Count), DragSpeed, nullptr,
                       nullptr, "%.3f");
    for (std::size_t i = 0; i < Count; ++i) {
        if (!(values[i] == current[i]))
            return true;
    }
    return false;
}

} // namespace

void EditField(int* field, const std::string& name)
{
    ImGui::DragScalar(name.c_str(), ImGuiDataType_S32, field, DragSpeed, nullptr, nullptr, "%d");
}

void EditField(float* field, const std::string& name)
{
    ImGui::DragScalar(name.c_str(), ImGuiDataType_Float, field, DragSpeed, nullptr, nullptr, "%.3f");
}

void EditField(bool* field, const std::string& name)
{
    ImGui::Checkbox(name.c_str(), field);
}

void EditField(unsigned int* field, const std::string& name)
{
    // A null format leaves ImGui's default display for unsigned values.
    ImGui::DragScalar(name.c_str(), ImGuiDataType_U32, field, DragSpeed, nullptr, nullptr, nullptr);
}

void EditField(KV::KMFLOAT3* field, const std::string& name)
{
    const float current[3] = {field->x, field->y, field->z};
    // Both arrays start equal; only `values` is handed to the widget, so the comparison spots
    // edits.
    float values[3] = {field->x, field->y, field->z};
    if (EditFloats(values, current, name)) {
        field->x = values[0];
        field->y = values[1];
        field->z = values[2];
    }
}

void EditField(KV::KMFLOAT4* field, const std::string& name)
{
    const float current[4] = {field->x, field->y, field->z, field->w};
    float values[4] = {field->x, field->y, field->z, field->w};
    if (EditFloats(values, current, name)) {
        field->x = values[0];
        field->y = values[1];
        field->z = values[2];
        field->w = values[3];
    }
}

void EditField(Text* field, const std::string& name)
{
    // The whole array, terminator included, is the input's capacity.
    ImGui::InputText(name.c_str(), *field, sizeof(Text));
}

void DrawField(const std::shared_ptr<Concept>& field)
{
    const std::string& name = field->Name();
    // The held pointer type picks the overload, so each alternative of the variant needs an
    // EditField of its own.
    std::visit([&](auto pointer) { EditField(pointer, name); }, field->Get());
}

} // namespace TypeErase
