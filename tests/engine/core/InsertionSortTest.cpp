/*
 * Checks that InsertionSort orders by key and is stable. Each item carries a letter for its
 * starting place, and whole pairs are compared afterwards, so two equal keys that changed places
 * are noticed.
 */
#include "engine/core/InsertionSort.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using Engine::InsertionSort;

namespace {

using Item = std::pair<int, std::string>;  // key, then where it started

std::vector<Item> Sorted(std::vector<Item> v) {
    // Compares keys alone, and strictly: the letters must not influence the order, or {2, "a"} and
    // {2, "c"} would no longer count as equal.
    InsertionSort(v.begin(), v.end(), [](const Item& a, const Item& b) { return a.first < b.first; });
    return v;
}

}  // namespace

TEST(InsertionSortTest, SortsByKeyAndKeepsTheOrderOfEqualKeys) {
    struct Case {
        const char* name;
        std::vector<Item> in, out;
    };
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"one", {{1, "a"}}, {{1, "a"}}},
        {"sorted", {{1, "a"}, {2, "b"}, {3, "c"}}, {{1, "a"}, {2, "b"}, {3, "c"}}},
        {"reversed", {{3, "a"}, {2, "b"}, {1, "c"}}, {{1, "c"}, {2, "b"}, {3, "a"}}},
        {"equal keys stay in order", {{2, "a"}, {1, "b"}, {2, "c"}, {1, "d"}, {2, "e"}},
         {{1, "b"}, {1, "d"}, {2, "a"}, {2, "c"}, {2, "e"}}},
        {"all equal", {{5, "a"}, {5, "b"}, {5, "c"}}, {{5, "a"}, {5, "b"}, {5, "c"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Sorted(c.in), c.out) << c.name;
}
