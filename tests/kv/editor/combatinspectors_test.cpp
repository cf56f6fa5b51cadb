// Editor entries of the combat components: display names, the reflected
// fields in their registration order bound to the right members, and the
// all-zero records the editor adds.
#include "kv/combat/DamageUIData.h"
#include "kv/combat/EffectsData.h"
#include "kv/ecs/CommandBuffer.h"
#include "kv/ecs/ComponentOps.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/editor/ComponentEditorRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace KV::COMPONENT;
using KV::ComponentEditorRegistry;

// Collects the row labels in the order FieldTable<T> keeps them, so comparing with a literal
// vector checks both which labels exist and their registration order.
template <class T>
std::vector<std::string> RowNames() {
    std::vector<std::string> names;
    for (const auto& row : TypeErase::FieldTable<T>::Get().Rows()) names.push_back(row.name);
    return names;
}

TEST(CombatInspectors, EntriesListTheirFieldsInOrder) {
    // Both display names must resolve before any field check; a null entry ends the test here.
    ASSERT_NE(ComponentEditorRegistry::Instance().Find("Effects Data"), nullptr);
    ASSERT_NE(ComponentEditorRegistry::Instance().Find("Damage UI"), nullptr);
    // A registration with the same labels in another order fails this comparison even though every
    // label is present.
    EXPECT_EQ(RowNames<EffectsData>(), (std::vector<std::string>{"Rotation", "Scale", "Direction", "Update Transform",
                                                                 "Following Target", "Is Dead", "Current Life",
                                                                 "Life Time"}));
    EXPECT_EQ(RowNames<DamageUIData>(),
              (std::vector<std::string>{"Is Dead", "Direction", "Current Life", "Life Time"}));

    // Each label edits its own member.
    EffectsData effect;
    // Reflect maps each label to an accessor whose Get yields a variant of typed pointers;
    // equality with a member's address proves the label is bound to that member of this very
    // object.
    const TypeErase::FieldMap effectFields = TypeErase::Reflect(effect);
    // std::get throws if the variant holds another pointer type, so each check also pins the
    // field's type.
    EXPECT_EQ(std::get<KV::KMFLOAT3*>(effectFields.at("Scale")->Get()), &effect.Scale);
    EXPECT_EQ(std::get<KV::KMFLOAT3*>(effectFields.at("Rotation")->Get()), &effect.Rotation);
    EXPECT_EQ(std::get<bool*>(effectFields.at("Update Transform")->Get()), &effect.UpdateTransform);
    EXPECT_EQ(std::get<bool*>(effectFields.at("Following Target")->Get()), &effect.FollowingTarget);
    EXPECT_EQ(std::get<float*>(effectFields.at("Current Life")->Get()), &effect.CurrentLife);
    DamageUIData text;
    const TypeErase::FieldMap textFields = TypeErase::Reflect(text);
    EXPECT_EQ(std::get<bool*>(textFields.at("Is Dead")->Get()), &text.isDead);
    EXPECT_EQ(std::get<float*>(textFields.at("Life Time")->Get()), &text.LifeTime);
    EXPECT_EQ(std::get<KV::KMFLOAT3*>(textFields.at("Direction")->Get()), &text.Direction);
}

TEST(CombatInspectors, TheEditorAddsAllZeroRecords) {
    KV::EventManager events;
    KV::EntityManager store(&events);
    store.Initialize(nullptr, 64);
    store.RegisterComponent<EffectsData>();
    store.RegisterComponent<DamageUIData>();
    // The editor callbacks work on the published store, so it is set before any add or has runs
    // and cleared at the end, when this local store goes away.
    KV::SetCurrentEntityManager(&store);
    const KV::Entity e = store.CreateEntity();
    KV::CommandBuffer commands;
    // add only queues a command; nothing reaches the store until Playback.
    ComponentEditorRegistry::Instance().Find("Effects Data")->add.front()(e, commands);
    ComponentEditorRegistry::Instance().Find("Damage UI")->add.front()(e, commands);
    commands.Playback(store);
    // The values read back after playback are the ones the editor's add queued, so zero floats, a
    // false flag and InvalidEntity show the record it builds.
    const EffectsData effect = store.GetComponent<EffectsData>(e);
    EXPECT_FALSE(effect.UpdateTransform);
    EXPECT_EQ(effect.LifeTime, 0.0f);
    EXPECT_EQ(effect.Target, KV::InvalidEntity);
    const DamageUIData text = store.GetComponent<DamageUIData>(e);
    EXPECT_EQ(text.LifeTime, 0.0f);
    EXPECT_EQ(text.Direction, KV::KMFLOAT3(0, 0, 0));
    // has reads the store directly, so it sees the component right after playback.
    EXPECT_TRUE(ComponentEditorRegistry::Instance().Find("Damage UI")->has.front()(e));
    // The removal is also queued and takes effect only at the next Playback.
    ComponentEditorRegistry::Instance().Find("Damage UI")->remove.front()(e, commands);
    commands.Playback(store);
    EXPECT_FALSE(store.HasComponent<DamageUIData>(e));
    KV::SetCurrentEntityManager(nullptr);
}

} // namespace
