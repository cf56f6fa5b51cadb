/*
 * Tests of the editor's component registry: each display name maps to an entry holding lists of
 * inspect, has, add and remove callbacks, one per type registered under that name, and those
 * callbacks act on whichever EntityManager was published with SetCurrentEntityManager. A fixture
 * builds a store with the audio and Disabled types plus three local types, publishes it, and looks
 * entries up by name. The tests cover engine entries, names shared by two types, a registration
 * without a presence test, add queuing a zeroed value, remove queuing only for a held type, the
 * default inspector's edits reaching the store, and callbacks doing nothing while no store is
 * published.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImGuiFrame.h"
#include "kv/audio/AudioComponents.h"
#include "kv/ecs/Disabled.h"
#include "kv/ecs/CommandBuffer.h"
#include "kv/ecs/ComponentOps.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/SystemData.h"
#include "kv/editor/ComponentEditorRegistry.h"

namespace {

using KV::ComponentEditorRegistry;
using KV::Entity;
using KV::COMPONENT::SFXSetting;
using KV::COMPONENT::SongSetting;
using KV::COMPONENT::TAG::Disabled;

// One bool field, so its default inspector draws a single checkbox that the click test can toggle.
struct FrontDoor : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct FrontDoor";
    bool open = false;
};

struct BackDoor : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct BackDoor";
};

struct Hidden : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct Hidden";
};

// Two types under one display name, as the two confirmation tags are; a third
// registered without its presence test.
const KV::ComponentEditorRegistration<FrontDoor> frontDoorEditor{"Door", {{"Open", &FrontDoor::open}}};
// Shares the display name "Door" with FrontDoor, so its callbacks are appended to that entry
// instead of a second entry being made.
const KV::ComponentEditorRegistration<BackDoor> backDoorEditor{"Door", {}};
// The trailing false leaves this entry's has list empty, which a later test relies on.
const KV::ComponentEditorRegistration<Hidden> hiddenEditor{"Hidden", {}, {}, false};

// A store published as the world's, as the editor callbacks expect.
class EditorRegistry : public ::testing::Test {
protected:
    EditorRegistry() : manager(&events)
    {
        manager.Initialize(nullptr, 64);
        manager.RegisterComponent<Disabled>();
        manager.RegisterComponent<SFXSetting>();
        manager.RegisterComponent<SongSetting>();
        manager.RegisterComponent<FrontDoor>();
        manager.RegisterComponent<BackDoor>();
        manager.RegisterComponent<Hidden>();
        // Published only after every type is registered, because the callbacks look components up
        // in this store.
        KV::SetCurrentEntityManager(&manager);
    }
    // Cleared so no later test reaches this fixture's destroyed store through the global pointer.
    ~EditorRegistry() override { KV::SetCurrentEntityManager(nullptr); }

    KV::ComponentEditorEntry& Entry(const char* name)
    {
        KV::ComponentEditorEntry* entry = ComponentEditorRegistry::Instance().Find(name);
        // EXPECT_NE rather than ASSERT_NE, since gtest's ASSERT macros cannot be used in a
        // function that returns a value; the failure message carries the name.
        EXPECT_NE(entry, nullptr) << name;
        return *entry;
    }

    bool Has(const char* name, Entity entity)
    {
        // Any one presence test returning true counts, so a shared name like "Door" reports
        // present when the entity holds either type, and an entry with no tests yields false.
        for (const auto& has : Entry(name).has) {
            if (has(entity))
                return true;
        }
        return false;
    }

    KV::EventManager events;
    KV::EntityManager manager;
};

TEST_F(EditorRegistry, EngineComponentsAreListedUnderTheirDisplayNames)
{
    for (const char* name : {"SFX Setting", "Song Setting", "Disabled"}) {
        const KV::ComponentEditorEntry& entry = Entry(name);
        EXPECT_TRUE(entry.open);
        // Each of these names has one type behind it, so every callback list holds exactly one
        // function.
        EXPECT_EQ(entry.inspect.size(), 1u) << name;
        EXPECT_EQ(entry.has.size(), 1u) << name;
        EXPECT_EQ(entry.add.size(), 1u) << name;
        EXPECT_EQ(entry.remove.size(), 1u) << name;
    }
    // SystemData reflects its fields but is edited by the inspector itself.
    EXPECT_EQ(ComponentEditorRegistry::Instance().Find(""), nullptr);
    EXPECT_EQ(ComponentEditorRegistry::Instance().Find("SystemData"), nullptr);
    Engine::SystemData data;
    const TypeErase::FieldMap fields = TypeErase::Reflect(data);
    EXPECT_EQ(fields.size(), 2u);
    EXPECT_TRUE(fields.contains("name") && fields.contains("enabled"));

    SFXSetting setting;
    std::vector<std::string> names;
    // The expected list is alphabetical, so the FieldMap iterates by label, unlike FieldTable's
    // registration order.
    for (const auto& [name, field] : TypeErase::Reflect(setting))
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Max Pitch", "Max Volume", "Min Pitch", "Min Volume"}));
    EXPECT_EQ(std::get<float*>(TypeErase::Reflect(setting).at("Min Pitch")->Get()), &setting.minPitch);
}

TEST_F(EditorRegistry, EmptyDisplayNameRegistersNothing)
{
    const std::size_t before = ComponentEditorRegistry::Instance().GetEntries().size();
    ComponentEditorRegistry::Register<SongSetting>("");
    EXPECT_EQ(ComponentEditorRegistry::Instance().GetEntries().size(), before);
}

TEST_F(EditorRegistry, AddQueuesTheDefaultValueAndRemoveOnlyWhatTheEntityHolds)
{
    SFXSetting loud;
    loud.maxVolume = 1.0f;
    // Created already holding the SFXSetting, so no command is needed before the presence checks.
    const Entity entity = manager.CreateEntity(loud);
    const Entity bare = manager.CreateEntity();
    EXPECT_TRUE(Has("SFX Setting", entity));
    EXPECT_FALSE(Has("SFX Setting", bare));

    KV::CommandBuffer commands;
    Entry("Song Setting").add.front()(entity, commands);
    Entry("SFX Setting").remove.front()(bare, commands); // holds none: nothing queued
    // Only the add was queued; the remove on an entity without SFXSetting added no command.
    EXPECT_EQ(commands.Size(), 1u);
    commands.Playback(manager);
    ASSERT_TRUE(manager.HasComponent<SongSetting>(entity));
    EXPECT_EQ(manager.GetComponent<SongSetting>(entity).volume, 0.0f); // editor-added: all 0

    Entry("SFX Setting").remove.front()(entity, commands);
    commands.Playback(manager);
    EXPECT_FALSE(manager.HasComponent<SFXSetting>(entity));
    // After playback the store and the editor's presence test agree the component is gone.
    EXPECT_FALSE(Has("SFX Setting", entity));
}

TEST_F(EditorRegistry, OneNameCarriesTheCallbacksOfEveryTypeRegisteredUnderIt)
{
    KV::ComponentEditorEntry& door = Entry("Door");
    // Two registrations under one name give two callbacks in each list.
    EXPECT_EQ(door.inspect.size(), 2u);
    EXPECT_EQ(door.has.size(), 2u);
    EXPECT_EQ(door.add.size(), 2u);

    const Entity entity = manager.CreateEntity(BackDoor{});
    EXPECT_TRUE(Has("Door", entity));

    KV::CommandBuffer commands;
    const Entity other = manager.CreateEntity();
    // Running every add of the entry puts both door types on the entity in a single playback.
    for (const auto& add : door.add)
        add(other, commands);
    commands.Playback(manager);
    EXPECT_TRUE(manager.HasComponent<FrontDoor>(other));
    EXPECT_TRUE(manager.HasComponent<BackDoor>(other));

    // Hidden's entry has no presence test, so Has loops over nothing and returns false even when
    // the entity holds Hidden.
    EXPECT_TRUE(Entry("Hidden").has.empty());
    const Entity hidden = manager.CreateEntity(Hidden{});
    EXPECT_FALSE(Has("Hidden", hidden)); // never shown as present
}

TEST_F(EditorRegistry, DefaultInspectorEditsACopyAndWritesItBack)
{
    const Entity entity = manager.CreateEntity(FrontDoor{});
    const Entity without = manager.CreateEntity(BackDoor{});
    ImGuiFrame frame;
    ImVec2 corner;
    auto draw = [&] {
        for (const auto& inspect : Entry("Door").inspect) {
            inspect(without); // holds no FrontDoor: draws nothing
            inspect(entity);
        }
        // Read after all inspectors have drawn, so it is the top-left of the last item, which the
        // click targets; inspectors called for an entity lacking their type draw nothing.
        corner = ImGui::GetItemRectMin();
    };
    frame.Run(draw);
    // Five pixels inside that corner; the first frame lays the widgets out, the press comes on the
    // next and the release on the third, since ImGui's default button behaviour reports the click
    // on release.
    const ImVec2 click(corner.x + 5.0f, corner.y + 5.0f);
    frame.MouseAt(click, true);
    frame.Run(draw);
    frame.MouseAt(click, false);
    frame.Run(draw);
    // The toggled value is read from the store, so the inspector's edit was written back to the
    // component.
    EXPECT_TRUE(manager.GetComponent<FrontDoor>(entity).open);
    // Drawing the FrontDoor inspector for an entity without FrontDoor must not add one.
    EXPECT_FALSE(manager.HasComponent<FrontDoor>(without));
}

TEST_F(EditorRegistry, CallbacksWithoutAWorldDoNothing)
{
    const Entity entity = manager.CreateEntity(SFXSetting{});
    // Unpublished after creating the entity, so the entity and its component still exist while the
    // callbacks see no store.
    KV::SetCurrentEntityManager(nullptr);
    EXPECT_FALSE(Has("SFX Setting", entity));
    KV::CommandBuffer commands;
    Entry("SFX Setting").remove.front()(entity, commands);
    // With no store the remove callback cannot see the component and queues nothing.
    EXPECT_EQ(commands.Size(), 0u);
    ImGuiFrame frame;
    // Passing means the inspector returned without drawing from a store; there is nothing else to
    // check.
    frame.Run([&] { Entry("SFX Setting").inspect.front()(entity); });
}

} // namespace
