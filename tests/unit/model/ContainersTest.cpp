/*
 * Checks the containers through their contents and, for the stack and the set, through their
 * internal tables as well. The list is changed while it is being walked, the stack saves variables
 * by address and writes the old values back, and the set keeps its elements dense by filling a gap
 * with the last one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/List.h"
#include "model/RuleContainer.h"
#include "model/Stack.h"
#include "model/UnorderedSet.h"

namespace {

std::vector<int> contents(const List<int>& list) {
    std::vector<int> out;
    // Follows the links and not the count, so size() has to be checked separately.
    for (auto n = list.first(); n; n = n->next) out.push_back(n->element);
    return out;
}

TEST(ListTest, KeepsCountAndReachesNodesAppendedDuringWalk) {
    List<int> list;
    list.pushBack(1);
    list.pushBack(2);
    std::vector<int> seen;
    for (auto n = list.first(); n;) {
        seen.push_back(n->element);
        auto next = n->next;
        if (n->element == 1) list.pushBack(3);
        if (n->element == 2) {
            // The successor is taken before the unlink, and n is not read afterwards. Node 3,
            // appended while visiting node 1, is reached this way.
            next = n->next;
            list.unlink(n);
        }
        n = next;
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(contents(list), (std::vector<int>{1, 3}));
    EXPECT_EQ(list.size(), 2u);
    list.unlink(list.last());
    list.unlink(list.first());
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.last(), nullptr);
}

TEST(StackTest, UnrollRestoresWordsOfEveryWidth) {
    Stack<unsigned int> stack;
    unsigned value = 1;
    int level = -1;
    // Too large for 32 bits: restoring only the low half over the later 1 would give 705032704.
    std::uint64_t sum = 5000000000ull;

    // The push must come before the assignment, because it records the value held at that moment.
    stack.push(&value);
    value = 3;
    stack.nextLevel();
    stack.push(&level);
    level = 4;
    stack.push(&sum);
    sum = 1;
    stack.push(&value);
    value = 2;
    EXPECT_EQ(stack.currentLevel(), 1u);

    // Undoes level 1 only: value goes from 2 back to 3, and the entry that holds 1 stays until
    // level 0 is unrolled.
    stack.unroll(1);
    EXPECT_EQ(value, 3u);
    EXPECT_EQ(level, -1);
    EXPECT_EQ(sum, 5000000000ull);
    EXPECT_EQ(stack.currentLevel(), 0u);
    EXPECT_EQ(stack.entries.size(), 1u);

    stack.unroll(5);  // no such level
    EXPECT_EQ(value, 3u);
    stack.unroll(0);
    EXPECT_EQ(value, 1u);
    EXPECT_TRUE(stack.levelStarts.empty());
}

TEST(UnorderedSetTest, RemoveMovesLastIntoThePosition) {
    UnorderedSet<unsigned> set;
    for (unsigned x : {4u, 8u, 15u, 16u}) set.insert(x);
    set.insert(8);
    EXPECT_EQ(set.size(), 4u);
    set.remove(8);
    // 8 sat at position 1, so 16, the last element, moves there. Order of insertion is therefore
    // not kept after a removal.
    EXPECT_EQ(set.elements, (std::vector<unsigned>{4, 16, 15}));
    EXPECT_FALSE(set.contains(8));
    EXPECT_EQ(set.positions.at(8), -1);
    EXPECT_EQ(set.positions.at(16), 1);
    set.insert(8);
    EXPECT_TRUE(set.contains(8));
    EXPECT_EQ(set[3], 8u);
    set.clear();
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(set.contains(4));
}

TEST(RuleContainerTest, AppendsInOrder) {
    RuleContainer<int*> container;
    EXPECT_TRUE(container.empty());
    EXPECT_EQ(container.begin(), container.end());
    std::vector<int> storage(100);
    for (int& x : storage) container.add(&x);
    ASSERT_EQ(container.size(), 100u);
    unsigned i = 0;
    for (int* p : container) EXPECT_EQ(p, &storage[i++]);
    EXPECT_EQ(container[57], &storage[57]);
}

}  // namespace
