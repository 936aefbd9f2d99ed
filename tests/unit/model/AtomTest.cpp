/*
 * Exercises atoms, literals, aggregate atoms and interpretations, both in how they print and in
 * how they answer value queries. Printing and value queries each go through a global pointer,
 * printedAtomNames and currentInterpretation, so a test points the global at a local object and
 * puts the old pointer back before that object dies. The expectations use EXPECT rather than
 * ASSERT, so a failed one does not leave a test early and skip the restore.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/Aggregate.h"
#include "model/AggregateAtomGreater.h"
#include "model/Atom.h"
#include "model/Interpretation.h"
#include "model/Literal.h"
#include "model/ProgramText.h"

namespace {

// Names for the atoms a test makes on its own, printed while it lives.
struct TestNames {
    AtomNames names;
    // Read before the constructor body redirects the global, so the destructor puts back whatever
    // table was active earlier.
    const AtomNames* saved = printedAtomNames;
    TestNames(std::initializer_list<std::pair<unsigned, const char*>> entries) {
        for (const auto& e : entries) names.set(e.first, e.second);
        // The global now points into this object, so it must stay where it is until its destructor
        // has run.
        printedAtomNames = &names;
    }
    ~TestNames() { printedAtomNames = saved; }
};

template <class T>
std::string show(const T& x) {
    std::ostringstream out;
    out << x;
    return out.str();
}

TEST(AtomTest, ArityCountsTopLevelArguments) {
    // Only commas at the outermost argument depth and outside strings separate arguments:
    // p((1,2),(3,4),5) has four commas, but the two inside the pairs do not count, which leaves
    // three arguments.
    const std::vector<std::pair<const char*, unsigned>> cases = {
        {"p", 0},
        {"p()", 0},
        {"p(1)", 1},
        {"p(a,b)", 2},
        {"p(f(a,b),\"x,y\")", 2},
        {"p((1,2))", 1},
        {"p((1,2),(3,4),5)", 3},
        {"p(\"a\\\",b\",c)", 2},  // an escaped quote does not end the string
        {"p(\")(,\")", 1},
        {"-p(a,b)", 2},
        {"p(a,", 2},  // a cut name counts what is there and reads nothing beyond it
    };
    for (const auto& c : cases) EXPECT_EQ(c.second, nameArity(c.first)) << c.first;
}

TEST(AtomTest, StartsWithoutSupport) {
    Atom a(7);
    EXPECT_EQ(a.kind, AtomKind::Plain);
    EXPECT_EQ(a.supportCount, 0);
    EXPECT_FALSE(a.trueSupported);
}

TEST(AtomTest, NamesKeepTheLatestOfEachAtom) {
    AtomNames names;
    names.set(3, "p(1)");
    names.set(1, "q");
    names.set(3, "r");  // renamed: the new characters are appended
    names.set(1, "");   // hidden again
    EXPECT_EQ(names[3], "r");
    EXPECT_TRUE(names.hidden(1));
    EXPECT_EQ(names[1], "");
    EXPECT_TRUE(names.hidden(2));
    EXPECT_TRUE(names.hidden(1000));  // past the last entry
    EXPECT_EQ(names[1000], "");
    names.clear(3);
    EXPECT_TRUE(names.hidden(3));
}

TEST(AtomTest, LiteralsPrintWithSign) {
    TestNames names{{1, "a"}};
    Atom a(1);
    Atom h(5);
    EXPECT_EQ(show(Literal::negative(&a)), "not a");
    EXPECT_EQ(show(Literal::positive(&a)), "a");
    // Atom 5 has no entry in names, so its id is printed after "#hidden" instead.
    EXPECT_EQ(show(Literal(&h, false)), "not #hidden5");
}

TEST(AtomTest, UnnamedAggregateAtomPrintsItsAggregate) {
    TestNames names{{1, "a"}, {2, "b"}, {4, "g"}};
    Atom a(1);
    Atom b(2);
    AggregateAtomGreater g(3);
    Aggregate sum(3, 4, 2147483647u, 2, 11);
    sum.literals = {Literal::positive(&a), Literal::negative(&b)};
    // Weights pair with literals by position: 2 goes with a and 3 with not b.
    sum.weights = {2, 3};
    g.setAggregate(&sum);
    EXPECT_EQ(show(g), "#sum{ <2:a>,<3:not b> } >= 4");
    // Atom 4 has a name, so the name is printed although the same aggregate is attached.
    AggregateAtomGreater named(4);
    named.setAggregate(&sum);
    EXPECT_EQ(show(named), "g");
}

TEST(LiteralTest, IsOneWordAndKeepsTheSign) {
    // With no room beside the pointer, the sign must share its word, and getAtom has to return the
    // address without it.
    static_assert(sizeof(Literal) == sizeof(void*), "a literal is one word");
    Atom a(1);
    Literal pos(&a, true);
    EXPECT_EQ(pos.getAtom(), &a);
    EXPECT_TRUE(pos.isPositive());
    EXPECT_EQ(pos.getOpposite(), Literal::negative(&a));
    EXPECT_EQ(pos.getOpposite().getAtom(), &a);
    EXPECT_NE(pos, pos.getOpposite());
}

TEST(InterpretationTest, InitAndValueQueries) {
    Interpretation empty;
    empty.init(1);
    // Starting one past lastUndefined means an empty range, which is why an interpretation of size
    // 1 is already total.
    EXPECT_EQ(empty.firstUndefined, 1u);
    EXPECT_EQ(empty.lastUndefined, 0u);
    EXPECT_TRUE(empty.isTotal());

    Interpretation interpretation;
    interpretation.init(4);
    EXPECT_EQ(interpretation.lastUndefined, 3u);
    EXPECT_FALSE(interpretation.isTotal());
    Interpretation* saved = currentInterpretation;
    currentInterpretation = &interpretation;
    Atom a(2);
    // Truth and propagation are separate: 3 is true yet still undefined, while 2 is true and
    // propagated. In this table the odd values are undefined and the even ones are propagated.
    struct Case {
        unsigned value;
        bool isTrue, isFalse, isUndefined, truePropagated, falsePropagated;
    } cases[] = {
        {1, false, false, true, false, false},
        {3, true, false, true, false, false},
        {5, false, true, true, false, false},
        {2, true, false, false, true, false},
        {4, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        interpretation.values[2] = c.value;
        EXPECT_EQ(a.isTrue(), c.isTrue) << c.value;
        EXPECT_EQ(a.isFalse(), c.isFalse) << c.value;
        EXPECT_EQ(a.isUndefined(), c.isUndefined) << c.value;
        EXPECT_EQ(a.isTruePropagated(), c.truePropagated) << c.value;
        EXPECT_EQ(a.isFalsePropagated(), c.falsePropagated) << c.value;
        // A negative literal swaps the two truth values: with 5 the atom is false, so "not a" is
        // true.
        EXPECT_EQ(Literal::negative(&a).isTrue(), c.isFalse) << c.value;
        EXPECT_EQ(Literal::negative(&a).isFalsePropagated(), c.truePropagated) << c.value;
    }
    currentInterpretation = saved;
}

}  // namespace
