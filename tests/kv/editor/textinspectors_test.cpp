// The editor entry of Font: its reflected fields, add and remove through a
// command buffer, and the inspector's font field as a drop target.
#include "DragDropDriver.h"

#include "kv/ecs/CommandBuffer.h"
#include "kv/ecs/ComponentOps.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/editor/ComponentEditorRegistry.h"
#include "kv/editor/TextInspectors.h"
#include "kv/text/Font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using KV::ComponentEditorRegistry;
using KV::Entity;
using KV::COMPONENT::Font;

class TextInspectors : public testing::Test {
protected:
    // Registers only Font and makes this store current for the inspector and editor callbacks,
    // clearing it on teardown. events is declared before store because store takes its address.
    TextInspectors() : store(&events)
    {
        store.Initialize(nullptr, 64);
        store.RegisterComponent<Font>();
        KV::SetCurrentEntityManager(&store);
    }
    ~TextInspectors() override { KV::SetCurrentEntityManager(nullptr); }

    // Drops the payload onto the inspector's "Font" field; the font name afterwards.
    std::string Drop(Entity e, const DragPayload& payload)
    {
        // Each drop runs in a fresh ImGuiFrame. The lambda draws the inspector and returns a point
        // 20 pixels right of where drawing started and half a frame height down, on the Font
        // field's row, where the payload is released.
        ImGuiFrame frame;
        DragAndDrop(frame, payload, [&] {
            const ImVec2 start = ImGui::GetCursorScreenPos();
            KV::FontInspector(e);
            return ImVec2(start.x + 20.0f, start.y + ImGui::GetFrameHeight() / 2);
        });
        return store.GetComponent<Font>(e).font;
    }

    KV::EventManager events;
    KV::EntityManager store;
};

TEST_F(TextInspectors, RegisteredWithItsFields)
{
    const KV::ComponentEditorEntry* entry = ComponentEditorRegistry::Instance().Find("Font");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->inspect.size(), 1u);
    Font font;
    std::vector<std::string> labels;
    for (const auto& [name, field] : TypeErase::Reflect(font))
        labels.push_back(name);
    // Labels come in byte order of their names.
    EXPECT_EQ(labels, (std::vector<std::string>{"Color", "Font", "Text"}));
    EXPECT_EQ(std::get<KV::KMFLOAT4*>(TypeErase::Reflect(font).at("Color")->Get()), &font.color);

    const Entity e = store.CreateEntity();
    KV::CommandBuffer commands;
    // Add only queues the component, so has stays false until Playback. The added Font has an
    // empty name and opaque black color.
    entry->add.front()(e, commands);
    EXPECT_FALSE(entry->has.front()(e));
    commands.Playback(store);
    ASSERT_TRUE(entry->has.front()(e));
    const Font added = store.GetComponent<Font>(e);
    EXPECT_STREQ(added.font, "");
    EXPECT_EQ(added.color, (KV::KMFLOAT4{0, 0, 0, 1}));

    entry->remove.front()(e, commands);
    commands.Playback(store);
    EXPECT_FALSE(entry->has.front()(e));
    entry->remove.front()(e, commands); // nothing to remove: nothing queued
    commands.Playback(store);
    // Once the entity itself is removed, has reports false instead of failing.
    store.RemoveEntity(e);
    EXPECT_FALSE(entry->has.front()(e));
}

TEST_F(TextInspectors, InspectorWritesItsCopyBackUnchanged)
{
    const Entity text = store.CreateEntity(Font("Resources\\Fonts\\arial.ttf", "Miss", {1, 0, 0, 1}));
    const Entity bare = store.CreateEntity();
    ImGuiFrame frame;
    // The bare entity has no Font, and drawing it must not add one. With no input, the text
    // entity's copy is written back with every field unchanged.
    frame.Run([&] {
        KV::FontInspector(bare);
        KV::FontInspector(text);
    });
    const Font after = store.GetComponent<Font>(text);
    EXPECT_STREQ(after.font, "Resources\\Fonts\\arial.ttf");
    EXPECT_STREQ(after.text, "Miss");
    EXPECT_EQ(after.color, (KV::KMFLOAT4{1, 0, 0, 1}));
    EXPECT_FALSE(store.HasComponent<Font>(bare));
}

TEST_F(TextInspectors, FontFieldTakesDroppedFontNames)
{
    const Entity e = store.CreateEntity(Font("Resources\\Fonts\\arial.ttf", "Miss"));
    // Dropping the same name twice gives the same result. A "TextureSelected" payload is ignored
    // and leaves the last font, and no drop touches the text.
    EXPECT_EQ(Drop(e, DragPayload::Text("FontSelected", "Resources\\Fonts\\GOUDOS.ttf")), "Resources\\Fonts\\GOUDOS.ttf");
    EXPECT_EQ(Drop(e, DragPayload::Text("FontSelected", "Resources\\Fonts\\GOUDOS.ttf")), "Resources\\Fonts\\GOUDOS.ttf");
    EXPECT_EQ(Drop(e, DragPayload::Text("TextureSelected", "Resources\\KV\\Blank.png")), "Resources\\Fonts\\GOUDOS.ttf");
    EXPECT_STREQ(store.GetComponent<Font>(e).text, "Miss");

    // A name too long for the field is cut to 255 bytes with its terminator.
    const std::string longName(400, 'f');
    const std::string dropped = Drop(e, DragPayload::Text("FontSelected", longName));
    // The 400 'f's arrive as only their first 255.
    EXPECT_EQ(dropped, longName.substr(0, 255));
}

} // namespace
