#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "unfounded_support.h"

using namespace unfounded_support;

namespace {

TEST(UnfoundedSets, IsolatedLoopIsFalseAtLevelZeroWithAnEmptyReason) {
    // a :- b.  b :- a.
    auto mg = engine("1 2 1 0 3\n1 3 1 0 2\n0\n2 a\n3 b\n0\nB+\n0\nB-\n0\n1\n");
    ASSERT_TRUE(mg->initialPropagation());
    Atom& a = *mg->getProgram().atoms[idOf(*mg, "a")];
    Atom& b = *mg->getProgram().atoms[idOf(*mg, "b")];
    EXPECT_EQ(valueOf(*mg, "a"), truth::FALSE_VALUE);
    EXPECT_EQ(valueOf(*mg, "b"), truth::FALSE_VALUE);
    ASSERT_EQ(mg->reason(a.id).kind(), ReasonKind::AtomList);
    EXPECT_EQ(mg->reason(a.id).pointer(), mg->reason(b.id).pointer());
    EXPECT_TRUE(mg->reason(a.id).list()->empty());
}

TEST(UnfoundedSets, LoopLosesItsExternalSupport) {
    // a :- b.  b :- a.  a :- not c.  {c}.
    auto mg = engine("1 2 1 0 3\n1 3 1 0 2\n1 2 1 1 4\n3 1 4 0 0\n0\n2 a\n3 b\n4 c\n0\nB+\n0\nB-\n0\n1\n");
    ASSERT_TRUE(mg->initialPropagation());
    EXPECT_EQ(valueOf(*mg, "a"), truth::UNDEFINED);
    EXPECT_EQ(valueOf(*mg, "b"), truth::UNDEFINED);
    decide(*mg, "c", truth::TRUE_VALUE);
    ASSERT_TRUE(mg->propagate());
    EXPECT_EQ(valueOf(*mg, "a"), truth::FALSE_VALUE);
    EXPECT_EQ(valueOf(*mg, "b"), truth::FALSE_VALUE);
    Atom& b = *mg->getProgram().atoms[idOf(*mg, "b")];
    ASSERT_EQ(mg->reason(b.id).kind(), ReasonKind::AtomList);
    const auto& reason = *mg->reason(b.id).list();
    EXPECT_NE(std::find(reason.begin(), reason.end(), idOf(*mg, "c")), reason.end());
    // The backjump gives the support back.
    mg->unroll(1);
    EXPECT_EQ(valueOf(*mg, "a"), truth::UNDEFINED);
    EXPECT_EQ(mg->atomSupported[b.id], 1u);
}

TEST(UnfoundedSets, TrueAtomFoundUnfoundedIsAConflict) {
    // a :- b.  b :- a.  a :- not c.  {c}.  with a decided true, then c true.
    auto mg = engine("1 2 1 0 3\n1 3 1 0 2\n1 2 1 1 4\n3 1 4 0 0\n0\n2 a\n3 b\n4 c\n0\nB+\n0\nB-\n0\n1\n");
    ASSERT_TRUE(mg->initialPropagation());
    decide(*mg, "a", truth::TRUE_VALUE);
    ASSERT_TRUE(mg->propagate());
    decide(*mg, "c", truth::TRUE_VALUE);
    EXPECT_FALSE(mg->propagate());
}

// Answer sets of small programs with positive loops, by the definition.
TEST(UnfoundedSets, EnumerationOnLoops) {
    struct Case {
        const char* program;
        std::multiset<std::set<std::string>> expected;
    };
    const Case cases[] = {
        // {p1} :- not p2.  {p2; p3} :- p1.  {p1} :- p3.  {p3} :- p2, not p1.
        // The choice rule {p2; p3} :- p1 has two head atoms in one component.
        {"3 1 2 1 1 3\n3 2 3 4 1 0 2\n3 1 2 1 0 4\n3 1 4 2 1 2 3\n0\n2 p1\n3 p2\n4 p3\n0\nB+\n0\nB-\n0\n1\n",
         {{}, {"p1"}, {"p1", "p3"}}},
        // a :- b.  b :- a.  a :- not c.  c :- not a.
        {"1 2 1 0 3\n1 3 1 0 2\n1 2 1 1 4\n1 4 1 1 2\n0\n2 a\n3 b\n4 c\n0\nB+\n0\nB-\n0\n1\n",
         {{"a", "b"}, {"c"}}},
        // {a} :- a, b.  b :- a.  {b}.   (a choice rule with a self loop cannot found a)
        {"3 1 2 2 0 2 3\n1 3 1 0 2\n3 1 3 0 0\n0\n2 a\n3 b\n0\nB+\n0\nB-\n0\n1\n", {{}, {"b"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(answerSets(c.program), c.expected) << c.program;
}

// ---------------------------------------------------------------------------------------
// Well-founded model: checked against a direct alternating fixpoint on random normal
// programs.

struct NormalRule {
    unsigned head;
    std::vector<unsigned> positive, negative;
};

std::vector<char> leastModelReducedBy(unsigned n, const std::vector<NormalRule>& rules, const std::vector<char>& j) {
    std::vector<char> m(n + 1, 0);
    for (bool changed = true; changed;) {
        changed = false;
        for (const NormalRule& r : rules) {
            if (m[r.head]) continue;
            bool fire = true;
            for (unsigned p : r.positive) fire = fire && m[p];
            for (unsigned q : r.negative) fire = fire && !j[q];
            if (fire) m[r.head] = changed = 1;
        }
    }
    return m;
}

TEST(UnfoundedSets, WellFoundedModelOfNormalPrograms) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        const unsigned n = 2 + random() % 7;
        std::vector<NormalRule> rules;
        std::string text;
        const unsigned ruleCount = 1 + random() % 12;
        for (unsigned i = 0; i < ruleCount; ++i) {
            NormalRule r;
            r.head = 1 + random() % n;
            unsigned size = random() % 4;
            // The readers drop rules with the head in the positive body or with a literal
            // and its negation, and turn "h :- not h, B." into ":- not h, B.": generate none.
            for (unsigned k = 0; k < size; ++k) {
                unsigned a = 1 + random() % n;
                bool inPositive = std::find(r.positive.begin(), r.positive.end(), a) != r.positive.end();
                bool inNegative = std::find(r.negative.begin(), r.negative.end(), a) != r.negative.end();
                if (random() % 3 == 0) {
                    if (!inPositive && a != r.head) r.negative.push_back(a);
                } else if (a != r.head && !inNegative) {
                    r.positive.push_back(a);
                }
            }
            rules.push_back(r);
            // smodels: 1 head n m negatives positives (format atom = id + 1)
            text += "1 " + std::to_string(r.head + 1) + " " + std::to_string(r.positive.size() + r.negative.size()) + " " +
                    std::to_string(r.negative.size());
            for (unsigned q : r.negative) text += " " + std::to_string(q + 1);
            for (unsigned p : r.positive) text += " " + std::to_string(p + 1);
            text += "\n";
        }
        text += "0\n";
        for (unsigned a = 1; a <= n; ++a) text += std::to_string(a + 1) + " p" + std::to_string(a) + "\n";
        text += "0\nB+\n0\nB-\n0\n1\n";

        std::vector<char> k(n + 1, 0), u;
        for (;;) {
            u = leastModelReducedBy(n, rules, k);
            std::vector<char> next = leastModelReducedBy(n, rules, u);
            if (next == k) break;
            k = next;
        }

        auto mg = engine(text);
        mg->computeWellFoundedModel();
        for (unsigned a = 1; a <= n; ++a) {
            unsigned expected = k[a] ? truth::TRUE_VALUE : (u[a] ? truth::UNDEFINED : truth::FALSE_VALUE);
            std::string name = "p" + std::to_string(a);
            unsigned id = idOf(*mg, name);
            ASSERT_NE(id, 0u);
            EXPECT_EQ(mg->interpretation.values[id], expected) << text << name;
        }
    }
}

TEST(UnfoundedSets, WellFoundedModelWithChoiceRules) {
    // {a}.  b :- a.  c :- not b.  d.   a and b are possible only, c too; d is true.
    auto mg = engine("3 1 2 0 0\n1 3 1 0 2\n1 4 1 1 3\n1 5 0 0\n0\n2 a\n3 b\n4 c\n5 d\n0\nB+\n0\nB-\n0\n1\n");
    mg->computeWellFoundedModel();
    EXPECT_EQ(valueOf(*mg, "a"), truth::UNDEFINED);
    EXPECT_EQ(valueOf(*mg, "b"), truth::UNDEFINED);
    EXPECT_EQ(valueOf(*mg, "c"), truth::UNDEFINED);
    EXPECT_EQ(valueOf(*mg, "d"), truth::TRUE_VALUE);
}

}  // namespace
