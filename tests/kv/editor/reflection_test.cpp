/*
 * Tests the type-erased reflection used by the inspectors. A field table registered per type maps
 * names to member pointers, Reflect binds those pointers to one instance as a map ordered by name,
 * and DrawField and EditField draw ImGui widgets that edit that instance in place. Gadget has one
 * member of each supported kind, while Plain has no table. The widget tests drive a headless ImGui
 * frame and set the mouse between Run calls. A click therefore spans a press frame and a release
 * frame, after a first frame that only lays the widget out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ImGuiFrame.h"
#include "kv/editor/Reflection.h"

namespace {

// The defaults here are the values the no-input drawing test expects to find unchanged afterwards.
struct Gadget {
    int count = 3;
    float speed = 1.5f;
    bool active = false;
    unsigned int id = 7;
    KV::KMFLOAT3 position{1.0f, 2.0f, 3.0f};
    KV::KMFLOAT4 color{0.1f, 0.2f, 0.3f, 0.4f};
    // A 256-byte buffer reflected as TypeErase::Text, holding at most 255 characters plus its
    // terminator.
    char label[256] = "gadget";
};

struct Plain {
    int unused = 0;
};

// Registers the table during static initialization, before any test runs. The names are listed out
// of member order and mix case, so the ordering test can tell byte order from declaration order.
// Labels need not match members: "Type" names count.
const bool gadgetFields = [] {
    TypeErase::FieldTable<Gadget>::Get().Set(
        "Gadget", {{"Type", &Gadget::count},
                   {"Active", &Gadget::active},
                   {"Color", &Gadget::color},
                   {"speed", &Gadget::speed},
                   {"Position", &Gadget::position},
                   {"Id", &Gadget::id},
                   {"Label", &Gadget::label}});
    return true;
}();

std::vector<std::string> NamesOf(const TypeErase::FieldMap& map)
{
    std::vector<std::string> names;
    for (const auto& [name, field] : map)
        names.push_back(name);
    return names;
}

TEST(Reflection, FieldsAreVisitedInTheByteOrderOfTheirNames)
{
    Gadget gadget;
    const TypeErase::FieldMap map = TypeErase::Reflect(gadget);
    // "speed" is lowercase and so sorts after every capitalised name.
    EXPECT_EQ(NamesOf(map),
              (std::vector<std::string>{"Active", "Color", "Id", "Label", "Position", "Type", "speed"}));
}

TEST(Reflection, ModelsPointIntoTheReflectedCopyWithTheirKind)
{
    Gadget gadget;
    const TypeErase::FieldMap map = TypeErase::Reflect(gadget);
    // Get returns a variant of typed pointers, and std::get with the wrong kind throws. Each line
    // therefore checks both the kind and the address inside gadget.
    EXPECT_EQ(std::get<int*>(map.at("Type")->Get()), &gadget.count);
    EXPECT_EQ(std::get<float*>(map.at("speed")->Get()), &gadget.speed);
    EXPECT_EQ(std::get<bool*>(map.at("Active")->Get()), &gadget.active);
    EXPECT_EQ(std::get<unsigned int*>(map.at("Id")->Get()), &gadget.id);
    EXPECT_EQ(std::get<KV::KMFLOAT3*>(map.at("Position")->Get()), &gadget.position);
    EXPECT_EQ(std::get<KV::KMFLOAT4*>(map.at("Color")->Get()), &gadget.color);
    EXPECT_EQ(std::get<TypeErase::Text*>(map.at("Label")->Get()), &gadget.label);

    // A clone keeps the name and still points into the same gadget, not into a copy.
    const auto clone = map.at("Type")->Clone();
    EXPECT_EQ(clone->Name(), "Type");
    EXPECT_EQ(std::get<int*>(clone->Get()), &gadget.count);
}

TEST(Reflection, TypeWithoutTableReflectsNothing)
{
    Plain plain;
    // With no table registered, Reflect gives an empty map rather than failing.
    EXPECT_TRUE(TypeErase::Reflect(plain).empty());
}

TEST(Reflection, DrawingWithoutInputLeavesEveryFieldAsItWas)
{
    ImGuiFrame frame;
    Gadget gadget;
    // Three frames with no mouse or key input must leave all seven fields at their defaults.
    for (int i = 0; i < 3; ++i) {
        frame.Run([&] {
            for (const auto& [name, field] : TypeErase::Reflect(gadget))
                TypeErase::DrawField(field);
        });
    }
    EXPECT_EQ(gadget.count, 3);
    EXPECT_FLOAT_EQ(gadget.speed, 1.5f);
    EXPECT_FALSE(gadget.active);
    EXPECT_EQ(gadget.id, 7u);
    EXPECT_FLOAT_EQ(gadget.position.z, 3.0f);
    EXPECT_FLOAT_EQ(gadget.color.w, 0.4f);
    EXPECT_STREQ(gadget.label, "gadget");
}

TEST(Reflection, VectorHoldingNaNIsDrawnAndKept)
{
    ImGuiFrame frame;
    // NaN never compares equal to itself, so x is checked with isnan. The widget must draw it and
    // keep it NaN.
    KV::KMFLOAT3 field{std::numeric_limits<float>::quiet_NaN(), 5.0f, 6.0f};
    frame.Run([&] { TypeErase::EditField(&field, "Position"); });
    EXPECT_TRUE(std::isnan(field.x));
    EXPECT_FLOAT_EQ(field.y, 5.0f);
    EXPECT_FLOAT_EQ(field.z, 6.0f);
}

TEST(Reflection, CheckboxClickTogglesTheFieldInPlace)
{
    ImGuiFrame frame;
    Gadget gadget;
    const auto map = TypeErase::Reflect(gadget);
    ImVec2 centre;
    auto draw = [&] {
        TypeErase::DrawField(map.at("Active"));
        const ImVec2 min = ImGui::GetItemRectMin();
        // The point 5 pixels in from the item's top-left corner lies within the checkbox frame.
        centre = ImVec2(min.x + 5.0f, min.y + 5.0f);
    };
    // The first frame only records the widget's position. The press and the release then fall on
    // separate frames, and the release completes the click.
    frame.Run(draw);
    frame.MouseAt(centre, true);
    frame.Run(draw);
    frame.MouseAt(centre, false);
    frame.Run(draw);
    EXPECT_TRUE(gadget.active);
}

TEST(Reflection, UnsignedDragKeepsItsValueWhenTheEditEnds)
{
    ImGuiFrame frame;
    Gadget gadget;
    const auto map = TypeErase::Reflect(gadget);
    ImVec2 centre;
    auto draw = [&] {
        TypeErase::DrawField(map.at("Id"));
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 max = ImGui::GetItemRectMax();
        centre = ImVec2((min.x + max.x) / 2.0f, (min.y + max.y) / 2.0f);
    };
    frame.Run(draw);
    const ImVec2 start = centre;
    frame.MouseAt(start, true);
    frame.Run(draw);
    // Ten 2-pixel steps move the held mouse 20 pixels right, so the drag raises id above its start
    // of 7.
    for (int step = 1; step <= 10; ++step) {
        frame.MouseAt(ImVec2(start.x + 2.0f * static_cast<float>(step), start.y), true);
        frame.Run(draw);
    }
    const unsigned int dragged = gadget.id;
    EXPECT_GT(dragged, 7u);
    // Releasing and drawing two more frames must leave the dragged value as it was when the edit
    // ended.
    frame.MouseAt(ImVec2(start.x + 20.0f, start.y), false);
    frame.Run(draw);
    frame.Run(draw);
    EXPECT_EQ(gadget.id, dragged);
}

TEST(Reflection, TextFieldTakesAtMost255Characters)
{
    ImGuiFrame frame;
    Gadget gadget;
    // The label starts empty so the final length counts only typed characters.
    gadget.label[0] = '\0';
    const auto map = TypeErase::Reflect(gadget);
    ImVec2 centre;
    auto draw = [&] {
        TypeErase::DrawField(map.at("Label"));
        const ImVec2 min = ImGui::GetItemRectMin();
        centre = ImVec2(min.x + 5.0f, min.y + 5.0f);
    };
    frame.Run(draw);
    frame.MouseAt(centre, true);
    frame.Run(draw);
    frame.MouseAt(centre, false);
    frame.Run(draw);
    // 300 characters are queued for one frame. The field keeps 255 of them: the buffer size less
    // the terminator.
    for (int i = 0; i < 300; ++i)
        ImGui::GetIO().AddInputCharacter('a');
    frame.Run(draw);
    frame.Run(draw);
    EXPECT_EQ(std::strlen(gadget.label), 255u);
}

} // namespace
