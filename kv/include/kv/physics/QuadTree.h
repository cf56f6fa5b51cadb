// Region quadtree over axis-aligned rectangles, rebuilt by the physics step every
// step. Bodies are stored in the deepest node whose quadrant strictly contains
// their rectangle; everything else stays in the node it reached.
#pragma once

#include "kv/physics/ColliderRef.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace KV {

struct QuadTreeItem {
    std::uint32_t entity = 0; // slot index of the body's entity
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    ColliderRef collider;
};

struct QuadTreeResult {
    std::uint32_t entity = 0;
    ColliderRef collider;
    // The item's rectangle, so that callers can reject far candidates without
    // looking their bodies up.
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

class QuadTree {
public:
    // A node splits once it holds this many items...
    static constexpr std::size_t SplitThreshold = 6;
    // ...as long as its level is at most this, so the tree has at most four levels.
    static constexpr int MaxSplitLevel = 2;

    static constexpr float DefaultX = -2000.0f;
    static constexpr float DefaultY = -2000.0f;
    static constexpr float DefaultWidth = 4000.0f;
    static constexpr float DefaultHeight = 4000.0f;

    QuadTree();
    QuadTree(int level, float x, float y, float width, float height);

    void Insert(std::uint32_t entity, const ColliderRef& collider, glm::vec2 min, glm::vec2 max);
    // Child index 0..3 (upper left, lower left, upper right, lower right) whose
    // rectangle strictly contains [min, max], or -1.
    int GetQuadrant(glm::vec2 min, glm::vec2 max) const;
    void Split();
    // Appends every item stored in the nodes that [min, max] reaches (touching
    // counts), children first, skipping items of `entity` itself.
    void Retrieve(std::vector<QuadTreeResult>& result, std::uint32_t entity, glm::vec2 min,
                  glm::vec2 max) const;
    void Clear();
    void SetBounds(float x, float y, float width, float height);
    void Remove(std::uint32_t entity);

    int Level() const { return level; }
    float X() const { return x; }
    float Y() const { return y; }
    float Width() const { return width; }
    float Height() const { return height; }
    const std::vector<QuadTreeItem>& Items() const { return items; }
    const std::vector<QuadTree>& Children() const { return children; }

private:
    void Insert(const QuadTreeItem& item);

    int level = 0;
    std::vector<QuadTreeItem> items;
    float x = DefaultX;
    float y = DefaultY;
    float width = DefaultWidth;
    float height = DefaultHeight;
    std::vector<QuadTree> children;
};

} // namespace KV
