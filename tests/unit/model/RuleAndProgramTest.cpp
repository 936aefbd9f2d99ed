/*
 * Tests rules, choice rules, learned constraints and the cost arithmetic of weak constraints on
 * small programs. The fixtures build objects with new and hand them to a Program, and the tests
 * never delete them. RuleTest fills the atom table first, because its rule() helper looks atoms up
 * by id. WeakCostTest registers constraints by level, and computeLinearCostsForWeakConstraints
 * then folds the levels into single 64-bit costs, which getCostOfLevel takes apart again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "model/Atom.h"
#include "model/ChoiceRule.h"
#include "model/LearnedVeskRule.h"
#include "model/LearnedVeskRuleFromModel.h"
#include "model/Program.h"
#include "model/ProgramError.h"
#include "model/VeskRule.h"
#include "model/WeakConstraint.h"

namespace {

class RuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* names[] = {"", "a", "b", "c", "d", "", "", ""};
        // Atoms are appended in id order from 0, so program.atoms[i] is the atom with id i. Ids 1
        // to 4 print as a to d, and the empty names print as hidden atoms.
        for (unsigned i = 0; i < 8; ++i) program.appendAtom(new Atom(i), names[i]);
    }
    Atom* atom(unsigned i) { return program.atoms[i]; }
    VeskRule* rule(std::initializer_list<unsigned> head, std::initializer_list<int> body) {
        // The first argument counts heads and body together, the second the heads alone: {1, 2}
        // with {3, -4} passes 4 and 2.
        VeskRule* r = new VeskRule(static_cast<unsigned>(head.size() + body.size()),
                                   static_cast<unsigned>(head.size()), 0, 0);
        // Heads go in first and negated, so a | b :- c, not d is stored as not a, not b, c, not d.
        // Body access depends on the heads coming first.
        for (unsigned h : head) r->literals.push_back(Literal::negative(atom(h)));
        // The sign of the number is the sign of the literal: -4 becomes not d. Zero cannot carry a
        // sign and would give a negative literal of atom 0.
        for (int l : body) r->literals.push_back(Literal(atom(static_cast<unsigned>(l < 0 ? -l : l)), l > 0));
        program.rules.push_back(r);
        return r;
    }
    Program program;
};

TEST_F(RuleTest, PrintedForms) {
    struct Case {
        std::initializer_list<unsigned> head;
        std::initializer_list<int> body;
        const char* text;
    } cases[] = {
        {{1, 2}, {3, -4}, "a | b :- c, not d.\n"},
        {{1, 2}, {}, "a | b.\n"},
        {{1}, {}, "a.\n"},
        {{}, {3}, " :- c.\n"},
        {{}, {1, -2}, " :- a, not b.\n"},
        {{}, {}, ".\n"},
        {{7}, {-5}, "#hidden7 :- not #hidden5.\n"},
    };
    for (const Case& c : cases) {
        VeskRule* r = rule(c.head, c.body);
        EXPECT_EQ(program.veskRuleToString(*r), c.text);
        std::ostringstream out;
        program.printVeskRule(*r, out);
        EXPECT_EQ(out.str(), c.text);
    }
}

TEST_F(RuleTest, BodyAccessAndActivity) {
    VeskRule* r = rule({1, 2}, {3, -4});
    // Only the body counts: the rule holds four literals, and body index 1 is the last of them.
    EXPECT_EQ(r->getSize(), 2u);
    EXPECT_EQ(*r->getRuleBodyLiteral(1), Literal::negative(atom(4)));
    EXPECT_TRUE(r->isRuleActiveForAtom(1));
    r->supportStatus = VeskRule::SUPPORT_ONE_HEAD;
    r->supportAtom = 4;
    EXPECT_TRUE(r->isRuleActiveForAtom(4));
    EXPECT_FALSE(r->isRuleActiveForAtom(1));
    r->supportStatus = VeskRule::SUPPORT_BODY_FALSE;
    EXPECT_FALSE(r->isRuleActiveForAtom(4));
    // supportAtom is still 4 here, but it matters only under SUPPORT_ONE_HEAD, so the rule is
    // inactive for atom 4 too.
    r->supportStatus = VeskRule::SUPPORT_TWO_HEADS;
    EXPECT_FALSE(r->isRuleActiveForAtom(4));
    EXPECT_EQ(rule({1}, {})->getSize(), 0u);
}

TEST_F(RuleTest, ChoiceRulePrintsAndIsActiveWhileBodyNotFalse) {
    ChoiceRule* cr = new ChoiceRule(0, 2, 1);
    program.choiceRules.push_back(cr);
    cr->heads = {atom(1), atom(2)};
    cr->body = {Literal::positive(atom(3))};
    std::ostringstream out;
    cr->print(out);
    EXPECT_EQ(out.str(), "{ a ; b} :- c.\n");
    // Without a body the " :- " must vanish too, which the second print checks.
    cr->body.clear();
    std::ostringstream bare;
    cr->print(bare);
    EXPECT_EQ(bare.str(), "{ a ; b}.\n");
    EXPECT_TRUE(cr->isRuleActiveForAtom(1));
    cr->falsifyingAtom = 3;
    EXPECT_FALSE(cr->isRuleActiveForAtom(1));
    EXPECT_FALSE(cr->isVeskRule());
}

TEST_F(RuleTest, LearnedConstraintsAndLocks) {
    LearnedVeskRule* unit = new LearnedVeskRule(1);
    EXPECT_EQ(unit->firstWatch, 0u);
    EXPECT_EQ(unit->secondWatch, 0u);
    LearnedVeskRule* learned = new LearnedVeskRule(4);
    // The second watch starts on the last literal, size - 1. With a single literal both watches
    // share position 0.
    EXPECT_EQ(learned->secondWatch, 3u);
    EXPECT_TRUE(learned->isLearned());
    EXPECT_FALSE(learned->isLocked());
    learned->lockCount = 1;
    EXPECT_TRUE(learned->isLocked());
    LearnedVeskRuleFromModel* fromModel = new LearnedVeskRuleFromModel(2);
    // Locked from construction, without lockCount being set here as it was for the learned rule
    // above.
    EXPECT_TRUE(fromModel->isLocked());
    EXPECT_TRUE(fromModel->isLearnedFromModel());
    EXPECT_FALSE(learned->isLearnedFromModel());
    program.learnedConstraints.pushBack(unit);
    program.learnedConstraints.pushBack(learned);
    program.learnedConstraints.pushBack(fromModel);
    EXPECT_EQ(program.learnedConstraints.size(), 3u);
    // ~Program deletes them (checked by the sanitizer build).
}

TEST(ProgramCostTest, GetCostOfLevel) {
    Program program;
    program.levelMultipliers = {1, 5};
    program.weakConstraintCostOffset = {0};
    // Level 0 is the remainder by the next multiplier, less the offset: 13 % 5 - 0 = 3.
    for (std::int64_t c : {0, 3, 4, 5, 13}) EXPECT_EQ(program.getCostOfLevel(0, c), c % 5);
}

class WeakCostTest : public ::testing::Test {
protected:
    WeakConstraint* add(int weight, int level) {
        WeakConstraint* w = new WeakConstraint(1, weight, level);
        program.weakConstraints.push_back(w);
        auto it = program.weakConstraintsByLevel.find(level);
        // A level is listed once, on its first constraint; later constraints of that level only
        // join its list. Levels are appended in the order they turn up, not sorted.
        if (it == program.weakConstraintsByLevel.end()) {
            program.weakConstraintLevels.push_back(level);
            it = program.weakConstraintsByLevel.emplace(level, List<WeakConstraint*>()).first;
        }
        it->second.pushBack(w);
        return w;
    }
    Program program;
};

TEST_F(WeakCostTest, MixedRadixMultipliers) {
    WeakConstraint* high = add(1, 2);
    WeakConstraint* low1 = add(2, 1);
    WeakConstraint* low2 = add(3, 1);
    program.computeLinearCostsForWeakConstraints();
    EXPECT_EQ(program.weakConstraintLevels, (std::vector<int>{1, 2}));
    // Each multiplier exceeds the largest total of the levels below it: 2 + 3 = 5 gives 6, and 5 +
    // 1 * 6 = 11 gives 12.
    EXPECT_EQ(program.levelMultipliers, (std::vector<std::int64_t>{1, 6, 12}));
    EXPECT_EQ(low1->linearWeight, 2);
    EXPECT_EQ(low2->linearWeight, 3);
    EXPECT_EQ(high->linearWeight, 6);
    // The first argument is an index into the sorted levels, not a level number. A cost of 11
    // splits into 11 / 6 = 1 for level 2 and 11 % 6 = 5 for level 1.
    EXPECT_EQ(program.getCostOfLevel(1, 11), 1);
    EXPECT_EQ(program.getCostOfLevel(0, 11), 5);
}

TEST_F(WeakCostTest, NegativeWeightsKeepAnOffset) {
    WeakConstraint* negative = add(-3, 1);
    add(2, 1);
    program.computeLinearCostsForWeakConstraints();
    EXPECT_EQ(negative->linearWeight, 3);
    // The absolute weights count, so 3 + 2 + 1 = 6.
    EXPECT_EQ(program.levelMultipliers, (std::vector<std::int64_t>{1, 6}));
    // Both violated: the aggregate counts 2 (the negated aux literal is false): 2 - 3 = -1.
    EXPECT_EQ(program.getCostOfLevel(0, 2), -1);
    // Neither violated: the negated literal holds, 3 - 3 = 0.
    EXPECT_EQ(program.getCostOfLevel(0, 3), 0);
}

TEST_F(WeakCostTest, LinearCostsBeyond32BitsAndOverflow) {
    add(2000000000, 1);
    WeakConstraint* top = add(2000000000, 2);
    program.computeLinearCostsForWeakConstraints();
    // The LL suffixes make the product 64 bits wide; it is about 4e18 and still fits.
    EXPECT_EQ(top->linearWeight, 2000000001LL * 2000000000LL);
    // Level 3 alone is enough to overflow: its multiplier is 2000000001 squared, about 4e18, and a
    // weight of 2000000000 takes that to about 8e27, beyond the 9.2e18 limit.
    for (int level = 3; level < 6; ++level) add(2000000000, level);
    try {
        program.computeLinearCostsForWeakConstraints();
        ADD_FAILURE() << "costs beyond 64 bits accepted";
    } catch (const vesk::ProgramError& error) {
        EXPECT_STREQ(error.message(),
                     "The weights of the weak constraints are too large: the total cost does not fit in 64 bits.\n");
    }
}

}  // namespace
