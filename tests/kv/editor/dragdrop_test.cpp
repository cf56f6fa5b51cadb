// The inspectors' drop target: only a payload of exactly the named type is
// taken, and its string arrives whole, with or without a terminator.
#include "DragDropDriver.h"

#include "kv/editor/DragDrop.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DropResult {
    int accepted = 0; // frames on which the call returned true
    std::string out = "unchanged";
};

DropResult DropOntoTextField(const DragPayload& payload)
{
    ImGuiFrame frame;
    DropResult result;
    char buffer[64] = "field";
    DragAndDrop(frame, payload, [&] {
        ImGui::InputText("Field", buffer, sizeof buffer);
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 max = ImGui::GetItemRectMax();
        if (KV::AcceptDragDropString("FontSelected", result.out))
            ++result.accepted;
        return ImVec2(min.x + 20.0f, (min.y + max.y) / 2);
    });
    return result;
}

TEST(AcceptDragDropString, TakesOnlyItsOwnPayloadType)
{
    struct Case {
        DragPayload payload;
        int accepted;
        std::string out;
    };
    const Case cases[] = {
        {DragPayload::Text("FontSelected", "Resources\\Fonts\\GOUDOS.ttf"), 1, "Resources\\Fonts\\GOUDOS.ttf"},
        {{"FontSelected", {'a', '.', 't', 't', 'f'}}, 1, "a.ttf"}, // no terminator
        {{"FontSelected", {'a', '\0', 'b'}}, 1, "a"},               // stops at the first zero
        {DragPayload::Text("FontSelected", ""), 1, ""},
        {DragPayload::Text("TextureSelected", "Resources\\KV\\Blank.png"), 0, "unchanged"},
        {DragPayload::Text("FontSelectedX", "x.ttf"), 0, "unchanged"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.payload.type + " " + std::string(c.payload.bytes.begin(), c.payload.bytes.end()));
        const DropResult result = DropOntoTextField(c.payload);
        EXPECT_EQ(result.accepted, c.accepted);
        EXPECT_EQ(result.out, c.out);
    }
}

TEST(AcceptDragDropString, NothingWithoutADrag)
{
    ImGuiFrame frame;
    std::string out = "kept";
    frame.Run([&] {
        ImGui::Button("Target");
        EXPECT_FALSE(KV::AcceptDragDropString("FontSelected", out));
    });
    EXPECT_EQ(out, "kept");
}

} // namespace
