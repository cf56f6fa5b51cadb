/*
 * Exercises QuadTree on its own: quadrant choice, splitting, where Insert files items, the depth
 * limit, Retrieve's walk order, Clear and Remove. InsertAt files every body as a box collider
 * whose index equals its entity, so results trace back to the ids inserted. Item orders come from
 * the order of insertion and of redistribution during a split, and the tests pin those orders, not
 * just the sets of items.
 */
#include "kv/physics/QuadTree.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using KV::ColliderRef;
using KV::QuadTree;

struct Rect {
    glm::vec2 min;
    glm::vec2 max;
};

// A square of half size half centred on (cx, cy).
Rect Around(float cx, float cy, float half = 1.0f) {
    return {{cx - half, cy - half}, {cx + half, cy + half}};
}

void InsertAt(QuadTree& tree, std::uint32_t entity, Rect r) {
    tree.Insert(entity, ColliderRef{KV::ColliderBox, 0, entity}, r.min, r.max);
}

std::vector<std::uint32_t> Entities(const std::vector<KV::QuadTreeItem>& items) {
    std::vector<std::uint32_t> out;
    for (const auto& item : items) out.push_back(item.entity);
    return out;
}

TEST(QuadTreeTest, GetQuadrantIsStrictOnEveryBorder) {
    const QuadTree root; // -2000..2000 on both axes, middle lines at 0
    struct Case {
        Rect rect;
        int quadrant;
    };
    // Quadrants are 0 upper left, 1 lower left, 2 upper right and 3 lower right, with y growing
    // upward. -1 means the rectangle touches or crosses a middle line or the node's border, or
    // lies outside the node.
    const Case cases[] = {
        {Around(-1000, 1000), 0},
        {Around(-1000, -1000), 1},
        {Around(1000, 1000), 2},
        {Around(1000, -1000), 3},
        {{{0, 10}, {10, 20}}, -1},           // touches midX
        {{{10, 0}, {20, 10}}, -1},           // touches midY
        {{{-10, 10}, {10, 20}}, -1},         // crosses midX
        {{{-2000, 10}, {-1990, 20}}, -1},    // touches the node's left border
        {{{1990, 1990}, {2000, 1999}}, -1},  // touches the node's right border
        {Around(3000, 1000), -1},            // outside the node
    };
    for (const Case& c : cases) {
        EXPECT_EQ(root.GetQuadrant(c.rect.min, c.rect.max), c.quadrant)
            << c.rect.min.x << "," << c.rect.min.y << " .. " << c.rect.max.x << "," << c.rect.max.y;
    }
}

TEST(QuadTreeTest, SplitMakesFourChildrenInOrder) {
    // The arguments are level, x, y, width and height; each child is half as wide and half as
    // tall, one level deeper.
    QuadTree root(0, 0, 0, 100, 50);
    root.Split();
    ASSERT_EQ(root.Children().size(), 4u);
    const float expected[4][2] = {{0, 25}, {0, 0}, {50, 25}, {50, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        const QuadTree& child = root.Children()[i];
        EXPECT_EQ(child.Level(), 1);
        EXPECT_EQ(child.X(), expected[i][0]);
        EXPECT_EQ(child.Y(), expected[i][1]);
        EXPECT_EQ(child.Width(), 50);
        EXPECT_EQ(child.Height(), 25);
    }
}

// Five items fit in the root. The sixth split moves each item that fits a quadrant down; item 5
// crosses both lines and stays.
TEST(QuadTreeTest, FiveBodiesStayInRootAndTheSixthSplits) {
    QuadTree root;
    const Rect rects[] = {Around(-1000, 1000), Around(-1000, -1000), Around(1000, 1000),
                          Around(1000, -1000), Around(0, 0) /* crosses both lines */};
    for (std::uint32_t i = 0; i < 5; ++i) InsertAt(root, i + 1, rects[i]);
    EXPECT_EQ(root.Items().size(), 5u);
    EXPECT_TRUE(root.Children().empty());

    InsertAt(root, 6, Around(-1500, 1500));
    ASSERT_EQ(root.Children().size(), 4u);
    EXPECT_EQ(Entities(root.Items()), std::vector<std::uint32_t>{5});
    // The new item 6 comes ahead of 1, which moved down during the split.
    EXPECT_EQ(Entities(root.Children()[0].Items()), (std::vector<std::uint32_t>{6, 1}));
    EXPECT_EQ(Entities(root.Children()[1].Items()), std::vector<std::uint32_t>{2});
    EXPECT_EQ(Entities(root.Children()[2].Items()), std::vector<std::uint32_t>{3});
    EXPECT_EQ(Entities(root.Children()[3].Items()), std::vector<std::uint32_t>{4});

    // Once split, a fitting body goes straight down.
    InsertAt(root, 7, Around(1000, -1500));
    EXPECT_EQ(root.Items().size(), 1u);
    EXPECT_EQ(Entities(root.Children()[3].Items()), (std::vector<std::uint32_t>{4, 7}));
}

TEST(QuadTreeTest, BodiesCrossingTheMiddleStayInRootWithEmptyChildren) {
    QuadTree root;
    // Every body touches x = 0, so all nine stay in the root, although splitting still created
    // four children.
    for (std::uint32_t i = 0; i < 9; ++i) InsertAt(root, i + 1, Around(0, static_cast<float>(i) * 10));
    EXPECT_EQ(root.Items().size(), 9u);
    ASSERT_EQ(root.Children().size(), 4u);
    for (const QuadTree& child : root.Children()) {
        EXPECT_TRUE(child.Items().empty());
        EXPECT_TRUE(child.Children().empty());
    }
}

TEST(QuadTreeTest, SplitsStopAtLevelThree) {
    // A node at level 3 never splits, however many items it holds.
    QuadTree deep(3, 0, 0, 100, 100);
    for (std::uint32_t i = 0; i < 20; ++i) InsertAt(deep, i + 1, Around(10, 10, 0.5f));
    EXPECT_EQ(deep.Items().size(), 20u);
    EXPECT_TRUE(deep.Children().empty());

    // Many tiny bodies in one corner of the root reach level 3 and no further.
    QuadTree root;
    // The bodies lie within 0.3 of the corner near -1999 and fit each lower-left child until level
    // 3.
    for (std::uint32_t i = 0; i < 30; ++i) InsertAt(root, i + 1, Around(-1999, -1999 + i * 0.01f, 0.1f));
    const QuadTree* node = &root;
    int depth = 0;
    while (!node->Children().empty()) {
        node = &node->Children()[1]; // lower left all the way down
        ++depth;
    }
    EXPECT_EQ(depth, 3);
    EXPECT_EQ(node->Level(), 3);
    EXPECT_EQ(node->Items().size(), 30u);
}

TEST(QuadTreeTest, BodiesOutsideTheBoundsOrInAZeroRootStayInTheRoot) {
    QuadTree root;
    // x 3000 lies past the right border at 2000, so GetQuadrant gives -1 and the items never move
    // down.
    for (std::uint32_t i = 0; i < 8; ++i) InsertAt(root, i + 1, Around(3000, static_cast<float>(i) * 100));
    EXPECT_EQ(root.Items().size(), 8u);

    QuadTree empty;
    // With zero bounds every rectangle is outside the node, so everything stays in the root.
    empty.SetBounds(0, 0, 0, 0);
    for (std::uint32_t i = 0; i < 8; ++i) InsertAt(empty, i + 1, Around(static_cast<float>(i) * 50, 5));
    EXPECT_EQ(empty.Items().size(), 8u);
    for (const QuadTree& child : empty.Children()) EXPECT_TRUE(child.Items().empty());
}

TEST(QuadTreeTest, RetrieveWalksReachedNodesDepthFirstAndSkipsTheAsker) {
    QuadTree root;
    InsertAt(root, 1, Around(-1000, 1000));  // upper left
    InsertAt(root, 2, Around(-1000, -1000)); // lower left
    InsertAt(root, 3, Around(1000, 1000));   // upper right
    InsertAt(root, 4, Around(1000, -1000));  // lower right
    InsertAt(root, 5, Around(0, 0));         // root
    InsertAt(root, 6, Around(-500, 500));    // upper left: splits
    ASSERT_EQ(root.Children().size(), 4u);

    std::vector<KV::QuadTreeResult> result;
    // A rectangle in the upper left reaches that child and the root only; the
    // items' own rectangles are not compared.
    root.Retrieve(result, 6, {-1800, 100}, {-1700, 200});
    std::vector<std::uint32_t> got;
    for (const auto& r : result) got.push_back(r.entity);
    EXPECT_EQ(got, (std::vector<std::uint32_t>{1, 5}));

    // A rectangle touching the middle lines reaches all four children.
    result.clear();
    got.clear();
    root.Retrieve(result, 99, {-10, -10}, {0, 0});
    for (const auto& r : result) got.push_back(r.entity);
    // Children come first, in quadrant order, depth first, and each node's own items follow, so
    // the root's 5 is last.
    EXPECT_EQ(got, (std::vector<std::uint32_t>{6, 1, 2, 3, 4, 5}));
    EXPECT_EQ(result[0].collider.index, 6u);
}

TEST(QuadTreeTest, ClearEmptiesItemsAndChildrenButKeepsBounds) {
    QuadTree root;
    root.SetBounds(-10, -20, 30, 40);
    for (std::uint32_t i = 0; i < 10; ++i) InsertAt(root, i + 1, Around(-5, -10 + i * 0.1f, 0.01f));
    root.Clear();
    EXPECT_TRUE(root.Items().empty());
    EXPECT_TRUE(root.Children().empty());
    EXPECT_EQ(root.Level(), 0);
    EXPECT_EQ(root.X(), -10);
    EXPECT_EQ(root.Height(), 40);
}

TEST(QuadTreeTest, RemoveTakesTheFirstMatchKeepingOrder) {
    QuadTree root;
    InsertAt(root, 1, Around(0, 0));
    InsertAt(root, 2, Around(0, 10));
    InsertAt(root, 1, Around(0, 20));
    InsertAt(root, 3, Around(0, 30));
    // Only the first 1 goes, and the remaining items keep their order.
    root.Remove(1);
    EXPECT_EQ(Entities(root.Items()), (std::vector<std::uint32_t>{2, 1, 3}));
    // An entity that is not present changes nothing.
    root.Remove(42);
    EXPECT_EQ(root.Items().size(), 3u);
}

// Not found in a node, the request goes to each of its four children: a body
// with items in two quadrants leaves both.
TEST(QuadTreeTest, RemoveAsksEveryChildWhenTheNodeHoldsNone) {
    QuadTree root;
    // Splitting first sends every fitting item down, leaving the root empty.
    root.Split();
    InsertAt(root, 7, Around(-1000, 1000));
    InsertAt(root, 8, Around(-1000, 1000));
    InsertAt(root, 7, Around(1000, -1000));
    InsertAt(root, 7, Around(1000, -1000));
    ASSERT_TRUE(root.Items().empty());
    root.Remove(7);
    EXPECT_EQ(Entities(root.Children()[0].Items()), (std::vector<std::uint32_t>{8}));
    // Each child removes its first match: child 0 drops its only 7, and child 3 keeps one of its
    // two.
    EXPECT_EQ(Entities(root.Children()[3].Items()), (std::vector<std::uint32_t>{7}));
}

} // namespace
