// The editor entry of Cursor: one reflected field, add and remove through a
// command buffer, and its inspector's path field as a drop target.
#include "kv/editor/DragDropDriver.h"

#include "game/menus/Cursor.h"

#include "kv/ecs/CommandBuffer.h"
#include "kv/ecs/ComponentOps.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/editor/ComponentEditorRegistry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using KV::ComponentEditorRegistry;
using KV::Entity;

// Each test gets its own EntityManager with Cursor registered, made current so the registry's
// functions, which take only an entity, act on it.
class CursorEditor : public testing::Test {
protected:
    CursorEditor() : store(&events)
    {
        store.Initialize(nullptr, 64);
        store.RegisterComponent<Cursor>();
        // Unset again in the destructor, so no later test reaches this fixture's store after it is
        // destroyed.
        KV::SetCurrentEntityManager(&store);
    }
    ~CursorEditor() override { KV::SetCurrentEntityManager(nullptr); }

    const KV::ComponentEditorEntry& Entry()
    {
        // Throws rather than returning null, so a missing registration fails the test with a
        // message instead of a null dereference.
        const KV::ComponentEditorEntry* entry = ComponentEditorRegistry::Instance().Find("Cursor");
        if (!entry)
            throw std::runtime_error("no Cursor entry");
        return *entry;
    }

    // Drops the payload onto the inspector's "Texture" field; the path afterwards.
    std::string Drop(Entity e, const DragPayload& payload)
    {
        ImGuiFrame frame;
        // The lambda draws the inspector and returns the drop point: 20 pixels into the first
        // field's row, halfway down its frame height.
        DragAndDrop(frame, payload, [&] {
            const ImVec2 start = ImGui::GetCursorScreenPos();
            Entry().inspect.front()(e);
            return ImVec2(start.x + 20.0f, start.y + ImGui::GetFrameHeight() / 2);
        });
        // Read back from the store after the frame, so it shows what the drop wrote, not what the
        // widget holds.
        return store.GetComponent<Cursor>(e).Texture;
    }

    // Declared before store, which is constructed with its address: members are built in this
    // order and destroyed in reverse.
    KV::EventManager events;
    KV::EntityManager store;
};

TEST_F(CursorEditor, RegisteredUnderItsNameWithOneTextField)
{
    const KV::ComponentEditorEntry& entry = Entry();
    EXPECT_EQ(entry.inspect.size(), 1u);
    Cursor cursor;
    std::vector<std::string> labels;
    for (const auto& [name, field] : TypeErase::Reflect(cursor))
        labels.push_back(name);
    EXPECT_EQ(labels, std::vector<std::string>{"Texture"});

    const Entity e = store.CreateEntity();
    KV::CommandBuffer commands;
    entry.add.front()(e, commands);
    // The add is only queued in the command buffer, so the entity has no Cursor until Playback.
    EXPECT_FALSE(entry.has.front()(e));
    commands.Playback(store);
    ASSERT_TRUE(entry.has.front()(e));
    EXPECT_STREQ(store.GetComponent<Cursor>(e).Texture, "") << "added with an empty path";

    entry.remove.front()(e, commands);
    commands.Playback(store);
    EXPECT_FALSE(entry.has.front()(e));
    // A second remove on an entity with no Cursor is expected to play back without error and leave
    // it bare.
    entry.remove.front()(e, commands); // nothing left to remove
    commands.Playback(store);
    EXPECT_FALSE(entry.has.front()(e));
}

TEST_F(CursorEditor, InspectorKeepsThePathAndLeavesOtherEntitiesAlone)
{
    const Entity cursor = store.CreateEntity(Cursor("Resources\\Textures\\Cursor.png"));
    const Entity bare = store.CreateEntity();
    ImGuiFrame frame;
    frame.Run([&] {
        // Inspecting an entity without a Cursor must not add one.
        Entry().inspect.front()(bare);
        Entry().inspect.front()(cursor);
    });
    EXPECT_STREQ(store.GetComponent<Cursor>(cursor).Texture, "Resources\\Textures\\Cursor.png");
    EXPECT_FALSE(store.HasComponent<Cursor>(bare));
}

TEST_F(CursorEditor, TextureFieldTakesDroppedPicturesOnly)
{
    const Entity e = store.CreateEntity(Cursor("Resources\\Textures\\Cursor.png"));
    EXPECT_EQ(Drop(e, DragPayload::Text("TextureSelected", "Resources\\KV\\Blank.png")), "Resources\\KV\\Blank.png");
    // A payload of another type is ignored, so the path from the previous drop stays.
    EXPECT_EQ(Drop(e, DragPayload::Text("FontSelected", "Resources\\Fonts\\arial.ttf")), "Resources\\KV\\Blank.png");

    // A path too long for the field is cut to 255 bytes with its terminator.
    const std::string longPath(400, 'p');
    EXPECT_EQ(Drop(e, DragPayload::Text("TextureSelected", longPath)), longPath.substr(0, 255));
}

} // namespace
