#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/StrongComponents.h"

namespace {

std::vector<unsigned> componentsOf(const std::vector<std::vector<unsigned>>& edges) {
    return strongComponents(static_cast<unsigned>(edges.size()), [&](unsigned v) {
        return std::make_pair(edges[v].data(), edges[v].data() + edges[v].size());
    });
}

}  // namespace

// Each case: the graph and the component of each node, numbered as Tarjan closes them
// (a component after every component it reaches).
TEST(StrongComponents, PartitionAndOrder) {
    struct Case {
        const char* name;
        std::vector<std::vector<unsigned>> edges;
        std::vector<unsigned> expected;
    };
    const std::vector<Case> cases = {
        {"no node", {}, {}},
        {"isolated nodes and a self-loop", {{}, {1}, {}}, {0, 1, 2}},
        {"chain: the end closes first", {{1}, {2}, {}}, {2, 1, 0}},
        {"two cycles joined by one edge", {{1}, {0, 2}, {3}, {2}}, {1, 1, 0, 0}},
        {"a cycle reached through a back edge of a longer path", {{1}, {2}, {3}, {1, 4}, {}}, {2, 1, 1, 1, 0}},
        {"duplicate edges", {{1, 1}, {0, 0}}, {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(componentsOf(c.edges), c.expected) << c.name;
}

// A path of 200000 nodes closed into one cycle: no recursion, one component.
TEST(StrongComponents, LongCycleNeedsNoRecursion) {
    const unsigned n = 200000;
    std::vector<std::vector<unsigned>> edges(n);
    for (unsigned v = 0; v < n; ++v) edges[v].push_back((v + 1) % n);
    const std::vector<unsigned> component = componentsOf(edges);
    for (unsigned v = 0; v < n; ++v) ASSERT_EQ(component[v], 0u) << v;
}
