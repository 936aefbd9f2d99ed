#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Watches.h"

namespace {

VeskRule* fakeRule(unsigned k) { return reinterpret_cast<VeskRule*>(static_cast<std::uintptr_t>(0x1000 * k)); }

std::vector<unsigned> codesOf(const ConstraintArena& arena, unsigned ref) {
    const unsigned* block = arena.block(ref);
    return std::vector<unsigned>(ConstraintArena::codes(block), ConstraintArena::codes(block) + ConstraintArena::size(block));
}

}  // namespace

// Compaction puts the blocks in the order handed over (each once, given-back ones never), the
// others after them in array order, and every block keeps its codes and its rule.
TEST(ConstraintArena, CompactionFollowsTheGivenOrderAndKeepsTheRestInArrayOrder) {
    ConstraintArena arena;
    const std::vector<std::vector<unsigned>> codes = {{2, 5}, {4, 7, 9}, {3, 6, 8, 10}, {11, 12}, {13, 14, 15}};
    std::vector<unsigned> refs;
    for (unsigned k = 0; k < codes.size(); ++k)
        refs.push_back(arena.add(fakeRule(k + 1), codes[k].data(), static_cast<unsigned>(codes[k].size())));
    arena.release(refs[1]);
    const std::size_t live = arena.liveWords();

    // Block 2 twice, the given-back block 1, then block 0.
    arena.compact([&](const auto& move) {
        for (unsigned k : {2u, 1u, 2u, 0u}) move(refs[k]);
    });
    std::vector<unsigned> moved;
    for (unsigned ref : refs) moved.push_back(ref == refs[1] ? 0 : arena.forward(ref));
    arena.finishCompaction();

    EXPECT_EQ(arena.wastedWords(), 0u);
    EXPECT_EQ(arena.totalWords(), live);
    const unsigned a = ConstraintArena::ADDRESS, h = ConstraintArena::HEADER;
    EXPECT_EQ(moved[2], a);
    EXPECT_EQ(moved[0], a + h + 4);
    EXPECT_EQ(moved[3], a + 2 * h + 6);  // not handed over: after, in array order
    EXPECT_EQ(moved[4], a + 3 * h + 8);
    for (unsigned k : {0u, 2u, 3u, 4u}) {
        EXPECT_EQ(codesOf(arena, moved[k]), codes[k]) << k;
        EXPECT_EQ(ConstraintArena::rule(arena.block(moved[k])), fakeRule(k + 1)) << k;
    }
    std::vector<unsigned> order;
    arena.forEachLive([&](VeskRule* rule, unsigned ref) {
        order.push_back(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(rule) / 0x1000) - 1);
        EXPECT_EQ(ref, moved[order.back()]);
    });
    EXPECT_EQ(order, (std::vector<unsigned>{2, 0, 3, 4}));
}
