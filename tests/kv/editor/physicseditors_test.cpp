/*
 * Checks the editor registry entries of the physics and transform components: their display names,
 * one add and one has callback each, the field labels their tables expose, and which components
 * must stay out of the editor. Two fixture tests then build an entity manager with a few
 * registered components, make it the current manager for the editor callbacks, and clear it again
 * on teardown. Those tests check that adding through the editor gives default values and that
 * inspecting an AABB with no input leaves the stored box as it was.
 */
#include "kv/ecs/CommandBuffer.h"
#include "kv/ecs/ComponentOps.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/editor/ComponentEditorRegistry.h"
#include "kv/editor/ImGuiFrame.h"
#include "kv/physics/AABB.h"
#include "kv/physics/BC.h"
#include "kv/physics/ConstForce.h"
#include "kv/physics/LForce.h"
#include "kv/physics/Metrics.h"
#include "kv/physics/PhyObjProperties.h"
#include "kv/physics/QuadTreeData.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace KV::COMPONENT;
using KV::ComponentEditorRegistry;

// Reflects a default-constructed T and returns its labels in the order the map yields them. The
// tests expect byte order of the names, where uppercase sorts before lowercase, so "TotalForce"
// comes before "Velocity".
template <class T>
std::vector<std::string> Labels() {
    T component;
    std::vector<std::string> names;
    for (const auto& [name, field] : TypeErase::Reflect(component)) names.push_back(name);
    return names;
}

TEST(PhysicsEditorsTest, DisplayNamesAndFieldLabels) {
    struct Row {
        const char* displayName;
        std::vector<std::string> labels; // in the inspector's (byte) order
    };
    // Rows are compared by index with the reflected vector, so their order must match the Labels
    // calls below. AABB has an editor entry but is expected to reflect no fields.
    const std::vector<Row> rows = {
        {"Transform", {"Position", "Rotation", "Scale"}},
        {"LinearForce", {"Age", "Entity ID", "Linear Force", "Total Life Time"}},
        {"PhyObjProperties", {"Layer", "Mass", "Resolve Collisiion", "Restitution"}},
        {"Metrics", {"Acceleration", "TotalForce", "Velocity"}},
        {"AABB", {}},
        {"BC", {"HalfWidth", "Position Offset"}},
        {"Const Force", {"Age", "Linear Force", "Total Life Time"}},
    };
    const std::vector<std::vector<std::string>> reflected = {Labels<Transform>(), Labels<LForce>(),
                                                             Labels<PhyObjProperties>(), Labels<Metrics>(),
                                                             Labels<AABB>(), Labels<BC>(), Labels<ConstForce>()};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Tags any failure in this pass with the row's name. The ASSERT stops the test before a
        // missing entry could be dereferenced.
        SCOPED_TRACE(rows[i].displayName);
        const KV::ComponentEditorEntry* entry = ComponentEditorRegistry::Instance().Find(rows[i].displayName);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->add.size(), 1u);
        EXPECT_EQ(entry->has.size(), 1u);
        EXPECT_EQ(reflected[i], rows[i].labels);
    }
    // These components must have no editor entry, so Find returns nullptr for each of them.
    for (const char* hidden : {"WorldTransform", "LocalToWorld", "QuadTreeData", "Parent", "Static"}) {
        EXPECT_EQ(ComponentEditorRegistry::Instance().Find(hidden), nullptr) << hidden;
    }
    BC circle;
    // BC labels its Radius member "HalfWidth". The reflected field must return a float pointer to
    // that exact member of this instance.
    EXPECT_EQ(std::get<float*>(TypeErase::Reflect(circle).at("HalfWidth")->Get()), &circle.Radius);
}

class PhysicsEditorsWorld : public testing::Test {
protected:
    // The store takes the event manager by pointer, and events is declared first so it is built
    // first. Only the three components these tests touch are registered. The editor callbacks use
    // the current entity manager, so the destructor resets it to nullptr and nothing keeps this
    // fixture's store after the test.
    PhysicsEditorsWorld() : store(&events) {
        store.Initialize(nullptr, 64);
        store.RegisterComponent<Transform>();
        store.RegisterComponent<ConstForce>();
        store.RegisterComponent<AABB>();
        KV::SetCurrentEntityManager(&store);
    }
    ~PhysicsEditorsWorld() override { KV::SetCurrentEntityManager(nullptr); }

    KV::EventManager events;
    KV::EntityManager store;
};

TEST_F(PhysicsEditorsWorld, AddingFromTheEditorGivesTheDefaults) {
    const KV::Entity e = store.CreateEntity();
    KV::CommandBuffer commands;
    // Add callbacks only queue into the command buffer; nothing reaches the store until Playback,
    // so every read below must follow it.
    ComponentEditorRegistry::Instance().Find("Transform")->add.front()(e, commands);
    ComponentEditorRegistry::Instance().Find("Const Force")->add.front()(e, commands);
    commands.Playback(store);
    // Editor-added components get defaults: Transform's scale is 1,1,1, not zero, and ConstForce
    // starts inactive with zero force and zero lifetime.
    EXPECT_EQ(store.GetComponent<Transform>(e).scale, KV::KMFLOAT3(1, 1, 1));
    const ConstForce move = store.GetComponent<ConstForce>(e);
    EXPECT_FALSE(move.active);
    EXPECT_EQ(move.LinearForce, KV::KMFLOAT3(0, 0, 0));
    EXPECT_EQ(move.TotalLifeTime, 0.0f);
}

TEST_F(PhysicsEditorsWorld, TheBoxInspectorWritesItsCopyBack) {
    // AABB(10, 5, {1, 2, 3}) gives the HalfWidth of 10 and the offset of 1,2,3 that are read back
    // after inspecting.
    const KV::Entity box = store.CreateEntity(AABB(10, 5, {1, 2, 3}));
    const KV::Entity bare = store.CreateEntity();
    ImGuiFrame frame;
    frame.Run([&] {
        // Each inspect callback runs on the bare entity first and then on the box. With no input,
        // the box's edited copy is written back unchanged, and the bare entity must not gain an
        // AABB.
        for (const auto& inspect : ComponentEditorRegistry::Instance().Find("AABB")->inspect) {
            inspect(bare); // holds no box: draws nothing
            inspect(box);
        }
    });
    const AABB after = store.GetComponent<AABB>(box);
    EXPECT_EQ(after.HalfWidth, 10.0f);
    EXPECT_EQ(after.PositionOffset, KV::KMFLOAT3(1, 2, 3));
    EXPECT_FALSE(store.HasComponent<AABB>(bare));
}

} // namespace
