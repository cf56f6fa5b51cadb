/*
 * Returns the indices of a list of depths arranged by ascending z, sorting the values and their
 * indices together with a quicksort that takes the first element as pivot. The order among equal
 * depths is not guaranteed.
 */
#include "kv/render/DrawOrder.h"

#include <utility>

namespace KV {

namespace {

struct Sorter {
    std::vector<float>& z;
    std::vector<std::size_t>& order;

    void Swap(std::ptrdiff_t a, std::ptrdiff_t b) {
        std::swap(z[static_cast<std::size_t>(a)], z[static_cast<std::size_t>(b)]);
        std::swap(order[static_cast<std::size_t>(a)], order[static_cast<std::size_t>(b)]);
    }

    std::ptrdiff_t Partition(std::ptrdiff_t lo, std::ptrdiff_t hi) {
        const float pivot = z[static_cast<std::size_t>(lo)];
        std::ptrdiff_t i = lo;
        for (std::ptrdiff_t j = lo + 1; j <= hi; ++j)
            if (pivot > z[static_cast<std::size_t>(j)])
                Swap(++i, j);
        // The pivot lands at i, its final sorted position.
        Swap(lo, i);
        return i;
    }

    void QuickSort(std::ptrdiff_t lo, std::ptrdiff_t hi) {
        while (lo < hi) {
            const std::ptrdiff_t p = Partition(lo, hi);
            // Recursing on the left part and looping on the right keeps one side off the call
            // stack.
            QuickSort(lo, p - 1);
            lo = p + 1;
        }
    }
};

} // namespace

// z is taken by value because it is reordered in place; only the index order is returned.
std::vector<std::size_t> BackToFrontOrder(std::vector<float> z) {
    std::vector<std::size_t> order(z.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Empty or single-element input returns the identity order.
    if (z.size() > 1) {
        Sorter sorter{z, order};
        sorter.QuickSort(0, static_cast<std::ptrdiff_t>(z.size()) - 1);
    }
    return order;
}

} // namespace KV
