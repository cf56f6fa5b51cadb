/*
 * Checks how EntityQuery turns component terms into required and excluded index sets, and how
 * EntityManager::RefreshQuery fills its entity list and per-type columns. Columns are read with
 * GetComponents and written back with SetComponents, and Reset empties them. The usual order is to
 * build a query, refresh it, read or write it, then reset it. The last test applies random store
 * changes and checks that a refreshed, reset query always matches one built fresh.
 */
#include "kv/ecs/EntityQuery.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "StoreFixture.h"

namespace {

using namespace storetest;
using KV::Entity;
using KV::EntityQuery;
using KV::MakeComponentType;

TEST(EntityQuery, TermsSplitIntoRequiredAndExcluded)
{
    Store store;
    // Terms may come in any order and mix modes; the raw term built from 0 and 3 shows that a
    // plain mode lands in required under index 3.
    const EntityQuery query{MakeComponentType<Velocity>(), MakeComponentType<Position>(),
                            MakeComponentType<Marker>(KV::ComponentType::Excluded), KV::ComponentType{0, 3}};
    EXPECT_TRUE(query.required.contains(KV::ComponentRegistry::IndexOf<Velocity>()));
    EXPECT_TRUE(query.required.contains(3)); // mode 0 counts as required
    EXPECT_TRUE(query.excluded.contains(KV::ComponentRegistry::IndexOf<Marker>()));
    EXPECT_EQ(MakeComponentType<Position>(), MakeComponentType<Position>());
    // A different mode value makes two terms for the same type unequal.
    EXPECT_NE(MakeComponentType<Position>(), MakeComponentType<Position>(2));
    EXPECT_EQ(MakeComponentType(typeid(Position), 2), MakeComponentType<Position>(2));
}

// Columns follow ascending type index whatever the order of the terms.
TEST(EntityQuery, ColumnsFollowTypeOrderAndRoundTripUnchanged)
{
    Store store;
    const Entity a = store.manager.CreateEntity<Velocity, Position>({1, 2}, {3, 4});
    const Entity b = store.manager.CreateEntity<Position, Velocity, Marker>({5, 6}, {7, 8}, {});
    EntityQuery query{MakeComponentType<Velocity>(), MakeComponentType<Position>()};
    store.manager.RefreshQuery(query);
    const std::int32_t p = KV::ComponentRegistry::IndexOf<Position>();
    const std::int32_t v = KV::ComponentRegistry::IndexOf<Velocity>();
    EXPECT_EQ(query.typeOrder, (std::vector<std::int32_t>{std::min(p, v), std::max(p, v)}));
    // b was created after a yet comes first, so row order does not follow creation order.
    EXPECT_EQ(query.entities, (std::vector<Entity>{b, a}));
    EXPECT_EQ(query.count, 2u);

    // Row 0 is b, whose Position is {5, 6}, hence x is 5.
    std::vector<Position> positions = query.GetComponents<Position>();
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0].x, 5);
    // Writing back unchanged values must leave a's Position {3, 4} as it was.
    query.SetComponents(positions);
    EXPECT_EQ(store.manager.GetComponent<Position>(a).y, 4);

    // Row 1 is a's row, so only a's x changes.
    positions[1].x = 30;
    query.SetComponents(positions);
    EXPECT_EQ(store.manager.GetComponent<Position>(a).x, 30);
    EXPECT_TRUE(query.GetComponents<Marker>().empty()); // not a column

    // Reset clears the results but keeps the terms, so the next refresh rebuilds the same two
    // columns.
    query.Reset();
    EXPECT_TRUE(query.entities.empty());
    EXPECT_TRUE(query.typeOrder.empty());
    for (const auto& column : query.componentArrays)
        EXPECT_TRUE(column.empty());
    EXPECT_TRUE(query.GetComponents<Position>().empty());
    store.manager.RefreshQuery(query);
    EXPECT_EQ(query.GetComponents<Velocity>().size(), 2u);
    EXPECT_EQ(query.componentArrays.size(), 2u);
    EXPECT_EQ(query.required.size(), 2u);
}

// Fault: writing a type that is not a column, or more values than entities,
// went out of bounds.
TEST(EntityQuery, SetComponentsNeverWritesPastItsColumn)
{
    Store store;
    const Entity a = store.manager.CreateEntity<Position, Health>({1, 1}, Health{1});
    EntityQuery query{MakeComponentType<Position>()};
    store.manager.RefreshQuery(query);
    // Health is not a column of this query, so the write must be ignored.
    query.SetComponents(std::vector<Health>{Health{50}});
    EXPECT_EQ(store.manager.GetComponent<Health>(a).value, 1);
    // Only one entity matches, so only the first of the three values lands.
    query.SetComponents(std::vector<Position>{Position{2, 2}, Position{3, 3}, Position{4, 4}});
    EXPECT_EQ(store.manager.GetComponent<Position>(a).x, 2);
    query.SetComponents(std::vector<Position>{});
    EXPECT_EQ(store.manager.GetComponent<Position>(a).x, 2);
}

TEST(EntityQuery, ARefreshAddsToWhatIsThere)
{
    Store store;
    store.manager.CreateEntity<Position>({});
    EntityQuery query{MakeComponentType<Position>()};
    store.manager.RefreshQuery(query);
    // Without a Reset between them, the second refresh appends, so the one entity is listed twice.
    store.manager.RefreshQuery(query);
    EXPECT_EQ(query.entities.size(), 2u);
}

// A refresh of a reset query may reuse the last one's result; after any change
// of the store it must still give exactly what a fresh query gives.
TEST(EntityQuery, ARepeatedRefreshMatchesAFreshOneAfterEveryKindOfChange)
{
    Store store;
    KV::EntityManager& m = store.manager;
    const auto terms = {MakeComponentType<Position>(), MakeComponentType<Velocity>(),
                        MakeComponentType<Marker>(KV::ComponentType::Excluded)};
    EntityQuery kept(terms);
    std::vector<Entity> made;
    // A fixed seed makes all 400 steps repeat exactly, so a failing step number can be replayed.
    std::mt19937 random(7);
    for (int step = 0; step < 400; ++step) {
        // When nothing has been made yet, each operation gets InvalidEntity and must be a no-op.
        const Entity some = made.empty() ? KV::InvalidEntity : made[random() % made.size()];
        switch (random() % 9) {
        case 0:
        case 1: made.push_back(m.CreateEntity<Position, Velocity>({1, 1}, {2, 2})); break;
        case 2: made.push_back(m.CreateEntity<Position>({3, 3})); break;
        case 3: m.RemoveEntity(some); break;
        case 4: m.AddComponent<Velocity>(some, {4, 4}); break;
        case 5: m.RemoveComponent<Velocity>(some); break;
        case 6: m.AddComponent<Marker>(some); break;
        // Removing through the component store leaves the entity's archetype unchanged, so a
        // refresh must not trust the archetype alone.
        case 7: m.GetComponentStore().RemoveComponent<Position>(some); break; // behind the archetype's back
        default:
            // Clear runs only on the rare step that is both a multiple of 97 and lands here.
            if (step % 97 == 0)
                m.Clear();
            break;
        }
        // Some passes see no change at all.
        for (int pass = 0; pass < 2; ++pass) {
            EntityQuery fresh(terms);
            m.RefreshQuery(kept);
            m.RefreshQuery(fresh);
            ASSERT_EQ(kept.entities, fresh.entities) << step;
            ASSERT_EQ(kept.count, fresh.count) << step;
            ASSERT_EQ(kept.typeOrder, fresh.typeOrder) << step;
            for (std::size_t c = 0; c < fresh.typeOrder.size(); ++c)
                ASSERT_EQ(kept.componentArrays[c], fresh.componentArrays[c]) << step;
            // Resetting after each pass makes every later refresh of kept start from a reset
            // query.
            kept.Reset();
        }
    }
}

} // namespace
