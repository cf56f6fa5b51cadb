/*
 * Checks that BackToFrontOrder lists indices by ascending z, with ties settled as each case pins
 * down.
 */
#include "kv/render/DrawOrder.h"

#include <gtest/gtest.h>

using KV::BackToFrontOrder;
using Order = std::vector<std::size_t>;

TEST(DrawOrder, AscendingZWithThePartitionSchemesTies) {
    struct Case {
        std::vector<float> z;
        Order order;
    };
    // Ties are not kept in index order: {1, 0, 0} yields 2 before 1.
    const Case cases[] = {
        {{}, {}},
        {{3}, {0}},
        {{0.5f, -0.2f, 0.1f}, {1, 2, 0}},
        {{1, 0, 0}, {2, 1, 0}},
        {{0, 0, -1}, {2, 0, 1}},
        {{2, 2, 2}, {0, 1, 2}},
        {{-0.6f, -0.61f, -0.6f, -0.62f, 0}, {3, 1, 0, 2, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackToFrontOrder(c.z), c.order);
}
