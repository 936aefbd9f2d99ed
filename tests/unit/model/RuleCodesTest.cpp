#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Atom.h"
#include "model/LearnedVeskRule.h"
#include "model/UnorderedSet.h"
#include "model/VeskRule.h"

namespace {

std::vector<unsigned> codesOf(const VeskRule& rule) {
    const unsigned* c = rule.getCodes();
    return std::vector<unsigned>(c, c + rule.literals.size());
}

// Inline (short) and heap (long) code storage; growth, in-place rewrite and recycling.
TEST(RuleCodesTest, CodesFollowTheLiterals) {
    std::vector<Atom*> atoms;
    for (unsigned i = 0; i < 12; ++i) atoms.push_back(new Atom(i));
    LearnedVeskRule rule(3);
    rule.literals.push_back(Literal::positive(atoms[3]));
    rule.literals.push_back(Literal::negative(atoms[5]));
    EXPECT_EQ(codesOf(rule), (std::vector<unsigned>{7, 10}));
    rule.literals.push_back(Literal::negative(atoms[1]));  // a new length is noticed
    EXPECT_EQ(codesOf(rule), (std::vector<unsigned>{7, 10, 2}));

    // Same length, other literals: stale until invalidated (the recycling path does this).
    rule.literals.clear();
    for (unsigned i : {2u, 4u, 6u}) rule.literals.push_back(Literal::positive(atoms[i]));
    rule.invalidateCodes();
    EXPECT_EQ(codesOf(rule), (std::vector<unsigned>{5, 9, 13}));

    rule.literals.clear();
    std::vector<unsigned> expected;
    for (unsigned i = 1; i < 12; ++i) {
        rule.literals.push_back(Literal(atoms[i], i % 2 == 0));
        expected.push_back(i << 1 | (i % 2 == 0 ? 1u : 0u));
    }
    rule.invalidateCodes();
    EXPECT_EQ(codesOf(rule), expected);

    // Back to a short one after a long one: the codes return inline, then to the heap.
    rule.literals.resize(2);
    EXPECT_EQ(codesOf(rule), (std::vector<unsigned>{2, 5}));
    rule.literals.push_back(Literal::positive(atoms[11]));
    for (unsigned i = 0; i < 4; ++i) rule.literals.push_back(Literal::negative(atoms[i]));
    EXPECT_EQ(codesOf(rule), (std::vector<unsigned>{2, 5, 23, 0, 2, 4, 6}));
    // Room given back (a recycled long constraint): rebuilt on the next read.
    rule.releaseCodes();
    rule.literals.resize(6);
    EXPECT_EQ(codesOf(rule), (std::vector<unsigned>{2, 5, 23, 0, 2, 4}));
    for (Atom* a : atoms) delete a;
}

TEST(UnorderedSetTest, FlatTableGrowsAndClears) {
    UnorderedSet<unsigned> set;
    set.insert(1000);
    set.insert(3);
    set.insert(1000);
    EXPECT_EQ(set.elements, (std::vector<unsigned>{1000, 3}));
    EXPECT_FALSE(set.contains(4000));
    EXPECT_EQ(set.positions.at(4000), -1);
    set.remove(1000);  // the last member moves into the freed position
    EXPECT_EQ(set.positions.at(3), 0);
    set.remove(3);
    EXPECT_TRUE(set.empty());
    set.insert(3);
    set.insert(7);
    set.clear();
    EXPECT_FALSE(set.contains(3));
    EXPECT_FALSE(set.contains(7));
    set.insert(7);
    EXPECT_EQ(set.positions.at(7), 0);
}

}  // namespace
