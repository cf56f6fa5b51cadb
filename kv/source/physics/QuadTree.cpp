/*
 * A region quadtree of axis-aligned rectangles keyed by entity slot, used to narrow contact
 * candidates. An item sinks to the deepest node where one quadrant strictly contains it; an item
 * that straddles a middle line stays higher. A node splits into four once it holds SplitThreshold
 * items and its level is at most MaxSplitLevel, pushing down what fits. Retrieve returns every
 * item of each node it visits whose bounds touch the query, except the querying entity's own, so
 * the results are candidates rather than overlaps. Clear keeps the bounds, and the tree is
 * refilled each step.
 */
#include "kv/physics/QuadTree.h"

#include <algorithm>

namespace KV {

QuadTree::QuadTree() = default;

QuadTree::QuadTree(int level_, float x_, float y_, float width_, float height_)
    : level(level_), x(x_), y(y_), width(width_), height(height_) {}

void QuadTree::Insert(std::uint32_t entity, const ColliderRef& collider, glm::vec2 min,
                      glm::vec2 max) {
    Insert(QuadTreeItem{entity, min.x, min.y, max.x, max.y, collider});
}

// Quadrants are 0 upper-left, 1 lower-left, 2 upper-right and 3 lower-right, with upper meaning
// larger y, matching Split's child order. In a node at (0,0) sized 100 by 100, the rectangle
// (10,60) to (20,70) passes both left and upper tests and gets 0.
int QuadTree::GetQuadrant(glm::vec2 min, glm::vec2 max) const {
    const float midX = x + width / 2.0f;
    const float midY = y + height / 2.0f;
    // Strict comparisons: a rectangle touching a middle line or the node's own
    // border fits no child.
    const bool upper = min.y > midY && max.y < y + height;
    const bool lower = min.y > y && max.y < midY;
    if (min.x > x && max.x < midX) {
        return upper ? 0 : lower ? 1 : -1;
    }
    if (min.x > midX && max.x < x + width) {
        return upper ? 2 : lower ? 3 : -1;
    }
    return -1;
}

// Children must be created in quadrant order, because GetQuadrant's result indexes them directly.
void QuadTree::Split() {
    const float halfW = width / 2.0f;
    const float halfH = height / 2.0f;
    const int childLevel = level + 1;
    children.reserve(4);
    children.emplace_back(childLevel, x, y + halfH, halfW, halfH);
    children.emplace_back(childLevel, x, y, halfW, halfH);
    children.emplace_back(childLevel, x + halfW, y + halfH, halfW, halfH);
    children.emplace_back(childLevel, x + halfW, y, halfW, halfH);
}

// A node with children first tries to pass the item down; only items that fit no child land in
// items.
void QuadTree::Insert(const QuadTreeItem& item) {
    const glm::vec2 min{item.minX, item.minY};
    const glm::vec2 max{item.maxX, item.maxY};
    if (!children.empty()) {
        const int q = GetQuadrant(min, max);
        if (q >= 0) {
            children[static_cast<std::size_t>(q)].Insert(item);
            return;
        }
    }
    items.push_back(item);
    // A split happens only when the count reaches SplitThreshold and the level is at most
    // MaxSplitLevel.
    if (items.size() < SplitThreshold || level > MaxSplitLevel) {
        return;
    }
    if (children.empty()) {
        Split();
    }
    // Walking backwards lets an item that moves down be replaced by the last
    // item, which has already been looked at.
    for (std::size_t i = items.size(); i-- > 0;) {
        const QuadTreeItem current = items[i];
        const int q = GetQuadrant({current.minX, current.minY}, {current.maxX, current.maxY});
        if (q < 0) {
            continue;
        }
        children[static_cast<std::size_t>(q)].Insert(current);
        items[i] = items.back();
        items.pop_back();
    }
}

// Descends into each child whose bounds overlap or touch the query rectangle, because the
// comparisons are strict. Every item of a visited node is appended, whatever its own rectangle.
void QuadTree::Retrieve(std::vector<QuadTreeResult>& result, std::uint32_t entity,
                        glm::vec2 min, glm::vec2 max) const {
    for (const QuadTree& child : children) {
        const bool apart = child.x > max.x || min.x > child.x + child.width ||
                           child.y > max.y || min.y > child.y + child.height;
        if (!apart) {
            child.Retrieve(result, entity, min, max);
        }
    }
    for (const QuadTreeItem& item : items) {
        if (item.entity != entity) {
            result.push_back({item.entity, item.collider, {item.minX, item.minY}, {item.maxX, item.maxY}});
        }
    }
}

// Drops items and children but keeps this node's bounds and level.
void QuadTree::Clear() {
    items.clear();
    children.clear();
}

// Changes this node only; children built earlier keep their old bounds until Clear drops them.
void QuadTree::SetBounds(float x_, float y_, float width_, float height_) {
    x = x_;
    y = y_;
    width = width_;
    height = height_;
}

// The first item of the entity in this node goes and the search stops there;
// otherwise every child is asked in turn (each may hold one of its items).
void QuadTree::Remove(std::uint32_t entity) {
    const auto found = std::find_if(items.begin(), items.end(),
                                    [entity](const QuadTreeItem& item) { return item.entity == entity; });
    if (found != items.end()) {
        items.erase(found);
        return;
    }
    for (QuadTree& child : children) {
        child.Remove(entity);
    }
}

} // namespace KV
