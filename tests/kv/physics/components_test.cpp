/*
 * Tests the component records: defaults and constructors, JSON writing and reading through
 * Serialize and Deserialize, and the member order written. It also checks tolerant reading, where
 * a broken member keeps its previous value and each broken component prints one stdout line.
 * Further checks cover compile-time pool eligibility and the entity store's default for a missing
 * Transform. Write, Read, RoundTrip and Keys chain together: Write renders a component to text,
 * and Read parses that text into a copy of a prototype, so any member not read keeps the
 * prototype's value.
 */
#include "kv/physics/AABB.h"
#include "kv/transform/Attach.h"
#include "kv/physics/BC.h"
#include "kv/physics/ConstForce.h"
#include "kv/physics/LForce.h"
#include "kv/transform/LocalToParent.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/MathConversions.h"
#include "kv/physics/Metrics.h"
#include "kv/transform/Parent.h"
#include "kv/physics/PhyObjProperties.h"
#include "kv/physics/QuadTreeData.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace KV::COMPONENT;
using KV::KMFLOAT3;

// Serialize emits through a pretty writer into a string stream; the result is whatever text the
// component writes, which is empty for QuadTreeData.
template <class T>
std::string Write(const T& component) {
    std::ostringstream out;
    KV::JsonOutputStream stream(out);
    KV::PrettyWriter writer(stream);
    component.Serialize(writer);
    return out.str();
}

// The prototype is taken by value and Deserialize updates it in place, so skipped members keep its
// values. A parse error fails the test, but deserialising still runs on the document.
template <class T>
T Read(const std::string& json, T start = T{}) {
    KV::JsonDocument document;
    document.Parse(json.c_str());
    EXPECT_FALSE(document.HasParseError()) << json;
    start.Deserialize(document);
    return start;
}

// The prototype is default-constructed, so a member that is not written and read back shows up as
// its default.
template <class T>
T RoundTrip(const T& component) {
    return Read<T>(Write(component));
}

// The member names of a written object, in writing order.
template <class T>
std::vector<std::string> Keys(const T& component) {
    KV::JsonDocument document;
    document.Parse(Write(component).c_str());
    std::vector<std::string> keys;
    for (const auto& member : document.GetObject()) keys.emplace_back(member.name.GetString());
    return keys;
}

// Uses exact float comparison (within a few ULPs), since these values only pass through
// constructors and JSON text, not arithmetic.
void ExpectVec(const KMFLOAT3& got, const KMFLOAT3& want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.z, want.z);
}

TEST(TransformComponentsTest, DefaultsAndConstructors) {
    const Transform t;
    ExpectVec(t.position, {0, 0, 0});
    ExpectVec(t.rotation, {0, 0, 0});
    ExpectVec(t.scale, {1, 1, 1});

    // WorldTransform defaults its scale to zero, unlike Transform's one.
    ExpectVec(WorldTransform{}.scale, {0, 0, 0});
    EXPECT_EQ(KV::ToGlm(LocalToWorld{}.matrix), glm::mat4(1.0f));
    EXPECT_EQ(KV::ToGlm(LocalToParent{}.matrix), glm::mat4(1.0f));
    EXPECT_EQ(Parent{}.parent, KV::InvalidEntity);
    EXPECT_EQ(Attach{}.child, KV::InvalidEntity);
}

TEST(TransformComponentsTest, JsonRoundTripAndMemberOrder) {
    // The tiny 3e-7 checks that small magnitudes survive the text round trip.
    const Transform t({1.5f, -2.25f, 3e-7f}, {0.1f, 0.2f, 0.3f}, {2, 3, 4});
    const Transform back = RoundTrip(t);
    ExpectVec(back.position, t.position);
    ExpectVec(back.rotation, t.rotation);
    ExpectVec(back.scale, t.scale);
    EXPECT_EQ(Keys(t), (std::vector<std::string>{"position", "rotation", "scale"}));

    // Member order on reading does not matter; extra members and elements are ignored.
    const Transform read = Read<Transform>(
        R"({"scale": [2, 3, 4, 9], "extra": 1, "position": [1, 2, 3], "rotation": [0, 0, 0]})");
    ExpectVec(read.position, {1, 2, 3});
    ExpectVec(read.rotation, {0, 0, 0});
    ExpectVec(read.scale, {2, 3, 4});
}

TEST(PhysicsComponentsTest, ConstructorsAndDefaults) {
    // The force is the displacement over the time: (64,32,0) / 0.5 = (128,64,0). Constructing with
    // a time starts the force active; a default ConstForce is inactive.
    const ConstForce move({0, 0, 0}, {64, 32, 0}, 0.5f);
    ExpectVec(move.LinearForce, {128, 64, 0});
    EXPECT_EQ(move.TotalLifeTime, 0.5f);
    EXPECT_EQ(move.age, 0.0f);
    EXPECT_TRUE(move.active);
    EXPECT_FALSE(ConstForce{}.active);

    const Metrics metrics({3, 4, 0});
    ExpectVec(metrics.TotalForce, {0, 0, 0});
    ExpectVec(metrics.Acceleration, {0, 0, 0});
    ExpectVec(metrics.Velocity, {3, 4, 0});

    const PhyObjProperties none;
    EXPECT_EQ(none.Mass, 0.0f);
    EXPECT_FALSE(none.ResolveCollisiion);
}

TEST(PhysicsComponentsTest, ConstForceOfNoTimeHasNoVelocity) {
    // Both zero signs are tried, because dividing by -0.0f as well as 0.0f would give infinities.
    // The expected force is zero instead, and the life time keeps the given value.
    for (float time : {0.0f, -0.0f}) {
        const ConstForce move({1, 2, 3}, {64, 32, 0}, time);
        ExpectVec(move.LinearForce, {0, 0, 0});
        EXPECT_EQ(move.TotalLifeTime, time);
        EXPECT_TRUE(move.active);
    }
}

TEST(PhysicsComponentsTest, JsonRoundTripsAndMemberOrder) {
    const PhyObjProperties props(2.5f, 0.75f, -1, false);
    const PhyObjProperties propsBack = RoundTrip(props);
    EXPECT_EQ(propsBack.Mass, 2.5f);
    EXPECT_EQ(propsBack.Restitution, 0.75f);
    EXPECT_EQ(propsBack.Layer, -1);
    EXPECT_FALSE(propsBack.ResolveCollisiion);
    EXPECT_EQ(Keys(props), (std::vector<std::string>{"Mass", "Restitution", "Layer", "ResolveCollisiion"}));
    EXPECT_TRUE(RoundTrip(PhyObjProperties(1, 0, 3, true)).ResolveCollisiion);

    Metrics metrics({3, 4, 0});
    metrics.TotalForce = {1, 2, 3};
    metrics.Acceleration = {-1, -2, -3};
    const Metrics metricsBack = RoundTrip(metrics);
    ExpectVec(metricsBack.TotalForce, {1, 2, 3});
    ExpectVec(metricsBack.Acceleration, {-1, -2, -3});
    ExpectVec(metricsBack.Velocity, {3, 4, 0});
    EXPECT_EQ(Keys(metrics), (std::vector<std::string>{"TotalForce", "Acceleration", "Velocity"}));

    const AABB box(10, 5, {1, 2, 3});
    const AABB boxBack = RoundTrip(box);
    EXPECT_EQ(boxBack.HalfWidth, 10.0f);
    EXPECT_EQ(boxBack.HalfHeight, 5.0f);
    ExpectVec(boxBack.PositionOffset, {1, 2, 3});
    EXPECT_EQ(Keys(box), (std::vector<std::string>{"HalfWidth", "HalfHeight", "PositionOffset"}));

    BC circle;
    circle.Radius = 7.5f;
    circle.PositionOffset = {0, -1, 0};
    const BC circleBack = RoundTrip(circle);
    EXPECT_EQ(circleBack.Radius, 7.5f);
    ExpectVec(circleBack.PositionOffset, {0, -1, 0});
    EXPECT_EQ(Keys(circle), (std::vector<std::string>{"Radius", "PositionOffset"}));

    LForce force;
    force.LinearForce = {0, 9.8f, 0};
    force.EntityID = 7;
    force.TotalLifeTime = 2;
    force.age = 0.5f;
    const LForce forceBack = RoundTrip(force);
    EXPECT_EQ(forceBack.EntityID, 7u);
    EXPECT_EQ(forceBack.age, 0.5f);
    EXPECT_EQ(forceBack.TotalLifeTime, 2.0f);
    ExpectVec(forceBack.LinearForce, {0, 9.8f, 0});
    EXPECT_EQ(Keys(force), (std::vector<std::string>{"LinearForce", "EntityID", "TotalLifeTime", "age"}));

    ConstForce move({0, 0, 0}, {1, 0, 0}, 4);
    move.age = 1;
    const ConstForce moveBack = RoundTrip(move);
    // The force read back is the stored 0.25 (1 / 4), not recomputed from the arguments; age and
    // active are also stored.
    ExpectVec(moveBack.LinearForce, {0.25f, 0, 0});
    EXPECT_EQ(moveBack.TotalLifeTime, 4.0f);
    EXPECT_EQ(moveBack.age, 1.0f);
    EXPECT_TRUE(moveBack.active);
    EXPECT_EQ(Keys(move), (std::vector<std::string>{"LinearForce", "TotalLifeTime", "age", "active"}));
}

TEST(PhysicsComponentsTest, UnsavedRecordsWriteNothing) {
    // QuadTreeData keeps the base operations: nothing written, nothing read.
    const QuadTreeData area(1, 2, 3, 4);
    // Nothing is written, and the prototype read below keeps x at 1 despite the "x": 9 in the
    // text.
    EXPECT_EQ(Write(area), "");
    const QuadTreeData read = Read<QuadTreeData>(R"({"x": 9})", area);
    EXPECT_EQ(read.x, 1.0f);
}

TEST(ComponentJsonTest, BrokenMembersKeepThePreviousValues) {
    // Captures the diagnostics printed for broken members so that their text and line count can be
    // checked at the end.
    testing::internal::CaptureStdout();

    // Missing, mistyped and short members keep the prototype's values; the
    // well-formed members are still read.
    const Transform t = Read<Transform>(R"({"position": [1, 2], "rotation": "x", "scale": [5, 6, 7]})");
    // Position has only two elements and rotation is a string, so both keep defaults, while scale
    // is still read.
    ExpectVec(t.position, {0, 0, 0});
    ExpectVec(t.rotation, {0, 0, 0});
    ExpectVec(t.scale, {5, 6, 7});

    const PhyObjProperties prototype(1, 0.5f, 2, true);
    const PhyObjProperties p =
        Read<PhyObjProperties>(R"({"Mass": "heavy", "Restitution": 0.25, "Layer": 1.5, "ResolveCollisiion": 1})",
                               prototype);
    // Expected outcomes: "heavy" is not a number, 1.5 is not an integer and 1 is not a bool, so
    // those three keep the prototype's values; the well-formed 0.25 is read.
    EXPECT_EQ(p.Mass, 1.0f);
    EXPECT_EQ(p.Restitution, 0.25f);
    EXPECT_EQ(p.Layer, 2);
    EXPECT_TRUE(p.ResolveCollisiion);

    LForce force;
    force.EntityID = 3;
    const LForce f = Read<LForce>(R"({"LinearForce": [1, 1, 1], "EntityID": -4, "TotalLifeTime": 1, "age": 0})", force);
    // A negative EntityID cannot fit the unsigned member, so it keeps the prototype's 3.
    EXPECT_EQ(f.EntityID, 3u);
    ExpectVec(f.LinearForce, {1, 1, 1});

    // Not an object at all.
    const ConstForce c = Read<ConstForce>("[1, 2, 3]", ConstForce({0, 0, 0}, {2, 0, 0}, 1));
    ExpectVec(c.LinearForce, {2, 0, 0});
    EXPECT_TRUE(c.active);

    const std::string out = testing::internal::GetCapturedStdout();
    // One line per broken component, naming it and its broken members.
    EXPECT_NE(out.find("struct KV::COMPONENT::Transform"), std::string::npos);
    EXPECT_NE(out.find("\"position\", \"rotation\""), std::string::npos);
    EXPECT_NE(out.find("\"Mass\", \"Layer\", \"ResolveCollisiion\""), std::string::npos);
    EXPECT_NE(out.find("\"EntityID\""), std::string::npos);
    EXPECT_NE(out.find("struct KV::COMPONENT::ConstForce"), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4);
}

} // namespace

#include "kv/ecs/EntityManager.h"
#include "kv/physics/PhysicsTags.h"
#include "kv/transform/TransformTags.h"

namespace {

// Compile-time checks that every component and tag satisfies PooledComponent, so a type that stops
// qualifying breaks the build instead of a test.
static_assert(KV::PooledComponent<Transform> && KV::PooledComponent<WorldTransform> &&
              KV::PooledComponent<LocalToWorld> && KV::PooledComponent<LocalToParent> &&
              KV::PooledComponent<Parent> && KV::PooledComponent<Attach> && KV::PooledComponent<KV::TAG::Static> &&
              KV::PooledComponent<KV::TAG::FrozenPending> && KV::PooledComponent<KV::TAG::Frozen> &&
              KV::PooledComponent<KV::TAG::Attached>);
static_assert(KV::PooledComponent<PhyObjProperties> && KV::PooledComponent<Metrics> && KV::PooledComponent<AABB> &&
              KV::PooledComponent<BC> && KV::PooledComponent<LForce> && KV::PooledComponent<ConstForce> &&
              KV::PooledComponent<QuadTreeData> && KV::PooledComponent<KV::TAG::PhyStaticObj> &&
              KV::PooledComponent<KV::TAG::PhyNonStaticObj>);

TEST(TransformComponentsTest, StoreReadsOfMissingTransformsGiveTheDefault) {
    KV::EventManager events;
    KV::EntityManager store(&events);
    // Initialize runs before any RegisterComponent call.
    store.Initialize(nullptr, 64);
    store.RegisterComponent<Transform>();
    store.RegisterComponent<Metrics>();

    const KV::Entity removed = store.CreateEntity(Transform({1, 2, 3}, {4, 5, 6}, {7, 8, 9}));
    store.RemoveEntity(removed);
    const KV::Entity without = store.CreateEntity(Metrics({1, 0, 0}));
    // Covers an invalid id, a removed entity and a live entity with no Transform; each read must
    // return the default Transform (scale 1), not stale data from the removed entity.
    for (const KV::Entity id : {KV::InvalidEntity, removed, without}) {
        const Transform t = store.GetComponent<Transform>(id);
        ExpectVec(t.position, {0, 0, 0});
        ExpectVec(t.rotation, {0, 0, 0});
        ExpectVec(t.scale, {1, 1, 1});
    }
    // The registry name is the same text the broken-member diagnostics print.
    EXPECT_EQ(KV::ComponentRegistry::NameAt(KV::ComponentRegistry::IndexOf<Transform>()),
              "struct KV::COMPONENT::Transform");
}

} // namespace

TEST(PhysicsComponentsTest, NumbersAFloatCannotHoldKeepThePreviousValue) {
    // Read as infinity, they could never be written back as JSON.
    const Transform read = Read<Transform>(
        R"({"position": [1e100, 2, 3], "rotation": [0, 0, 0], "scale": [2, 3, 4]})");
    // The whole position member is rejected even though its other two elements fit.
    ExpectVec(read.position, {0, 0, 0});
    ExpectVec(read.scale, {2, 3, 4});
    // Mass -1e300 keeps the default 0 while the rest of the object is read.
    EXPECT_EQ(Read<PhyObjProperties>(R"({"Mass": -1e300, "Restitution": 0.5, "Layer": 1, "ResolveCollisiion": true})").Mass,
              0.0f);
}
