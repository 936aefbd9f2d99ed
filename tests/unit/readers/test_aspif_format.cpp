#include <gtest/gtest.h>

#include <string>

#include "input/AspifFormat.h"
#include "tests/unit/readers/RecordingBuilder.h"

namespace {

std::string readAspif(const std::string& text) { return transcript<AspifFormat>(text); }

// The calls after the last atom is created (aggregate atoms and weak constraints' auxiliary
// atoms come later and stay in).
std::string afterAtoms(const std::string& statements) {
    std::string calls = readAspif("asp 1 0 0\n" + statements + "0\n");
    std::size_t start = 0;
    for (std::size_t at = 0; at < calls.size(); at = calls.find('\n', at) + 1)
        if (calls.compare(at, 8, "addAtom ") == 0 || calls.compare(at, 24, "addAtomInAnAggregateSet ") == 0)
            start = calls.find('\n', at) + 1;
    return calls.substr(start);
}

}  // namespace

TEST(AspifFormat, Rules) {
    struct Case {
        const char* statements;
        const char* calls;
    } cases[] = {
        // a :- b, not c.
        {"1 0 1 1 0 2 2 -3\n", "startVeskRule 3 1\naddHeadAtom 1\naddBodyLiteral 2 1\naddBodyLiteral 3 0\nendVeskRule\n"},
        // a | b :- not c.  and a fact
        {"1 0 2 1 2 0 1 -3\n1 0 1 4 0 0\n",
         "startVeskRule 3 2\naddHeadAtom 1\naddHeadAtom 2\naddBodyLiteral 3 0\nendVeskRule\naddTrueSupportedAtom 4\n"},
        // {a; b} :- c.  and an empty choice
        {"1 1 2 1 2 0 1 3\n1 1 0 0 0\n",
         "startChoiceRule 1 2\naddHeadAtomInChoiceRule 1\naddHeadAtomInChoiceRule 2\naddBodyLiteralInChoiceRule 3 1\n"
         "endChoiceRule\nstartChoiceRule 0 0\nendChoiceRule\n"},
        // :- a, not b.   :- a.   :- not b.
        {"1 0 0 0 2 1 -2\n1 0 0 0 1 1\n1 0 0 0 1 -2\n",
         "startVeskRule 2 0\naddBodyLiteralInConstraint 1 1\naddBodyLiteralInConstraint 2 0\nendVeskRule\n"
         "addTrueUnsupportedAtom 2\naddFalseAtom 1\n"},
        // a :- a.  is dropped; a :- b, not b.  too; repeated literals count once
        {"1 0 1 1 0 1 1\n1 0 1 1 0 2 2 -2\n1 0 2 1 1 0 3 2 2 -3\n",
         "startVeskRule 3 1\naddHeadAtom 1\naddBodyLiteral 2 1\naddBodyLiteral 3 0\nendVeskRule\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(afterAtoms(c.statements), std::string(c.calls) + "endProgram\n") << c.statements;
}

TEST(AspifFormat, WeightBodies) {
    struct Case {
        const char* statements;
        const char* calls;
    } cases[] = {
        // a :- 2 #sum{1:b; 2:not c; 3:d}: an aggregate atom and the rule from it
        {"1 0 1 1 1 2 3 2 1 -3 2 4 3\n",
         "addAuxAggregateAtomGreater -> 5\nstartVeskRule 2 1\naddHeadAtom 1\naddBodyLiteral 5 1\nendVeskRule\n"
         "startAggregateSum 5 2 4294967295 3\naddAtomInTheAggregate 2 1 0\naddAtomInTheAggregate 3 -2 1\n"
         "addAtomInTheAggregate 4 3 2\nendAggregateSum\n"},
        // weights 1 over positive literals: a count; a choice head keeps its aggregate body
        {"1 1 1 1 1 2 2 2 1 3 1\n",
         "addAuxAggregateAtomGreater -> 4\nstartChoiceRule 1 1\naddHeadAtomInChoiceRule 1\n"
         "addBodyLiteralInChoiceRule 4 1\nendChoiceRule\nstartAggregateCount 4 2 4294967295 2\n"
         "addAtomInTheAggregate 2 1 0\naddAtomInTheAggregate 3 1 1\nendAggregateCount\n"},
        // a constraint on the aggregate alone makes its atom false
        {"1 0 0 1 1 2 1 1 2 1\n",
         "addAuxAggregateAtomGreater -> 3\nstartAggregateCount 3 1 4294967295 2\naddAtomInTheAggregate 1 1 0\n"
         "addAtomInTheAggregate 2 1 1\nendAggregateCount\naddFalseAtom 3\n"},
        // a negative weight counts the negated literal: -2:b >= -1 is 2:not b >= 1
        {"1 0 1 1 1 -1 1 2 -2\n",
         "addAuxAggregateAtomGreater -> 3\nstartVeskRule 2 1\naddHeadAtom 1\naddBodyLiteral 3 1\nendVeskRule\n"
         "startAggregateSum 3 1 4294967295 1\naddAtomInTheAggregate 2 -2 0\nendAggregateSum\n"},
        // a bound nothing reaches drops the rule; a bound of 0 or less is always met
        {"1 0 1 1 1 4 1 2 3\n1 0 1 3 1 0 1 2 3\n", "addTrueSupportedAtom 3\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(afterAtoms(c.statements), std::string(c.calls) + "endProgram\n") << c.statements;
}

TEST(AspifFormat, MinimizeKeepsThePriorities) {
    // priorities 5, 0 and -3; a weight 0 alone still makes its priority a level
    std::string calls = afterAtoms("1 1 2 1 2 0 0\n2 5 1 1 7\n2 0 2 -2 2 1 -1\n2 -3 1 2 0\n");
    EXPECT_EQ(calls,
              "startChoiceRule 0 2\naddHeadAtomInChoiceRule 1\naddHeadAtomInChoiceRule 2\nendChoiceRule\n"
              "addWeakConstraintLevel 5\naddWeakConstraintLevel 0\naddWeakConstraintLevel -3\n"
              "addAuxAtomForWeakConstraint -> 3\nstartWeakConstraint 2 7 5\naddAuxAtomInWeakConstraint 3\n"
              "addLiteralInWeakConstraint 1 1\nendWeakConstraint\n"
              "addAuxAtomForWeakConstraint -> 4\nstartWeakConstraint 2 2 0\naddAuxAtomInWeakConstraint 4\n"
              "addLiteralInWeakConstraint 2 0\nendWeakConstraint\n"
              "addAuxAtomForWeakConstraint -> 5\nstartWeakConstraint 2 -1 0\naddAuxAtomInWeakConstraint 5\n"
              "addLiteralInWeakConstraint 1 1\nendWeakConstraint\nendProgram\n");
}

TEST(AspifFormat, OutputStatements) {
    // a and e name atom 1; b under a condition of two literals, c under not 2, d always:
    // fresh atoms 3.. defined by their conditions
    std::string calls = readAspif(
        "asp 1 0 0\n1 1 2 1 2 0 0\n4 1 a 1 1\n4 1 b 2 1 -2\n4 1 c 1 -2\n4 1 d 0\n4 1 e 1 1\n4 3 f g 1 2\n0\n");
    EXPECT_EQ(calls,
              "startProgram\naddAtom 0\naddAtom 1 a\naddAtomName 1 e\naddAtom 2 f g\naddAtom 3 b\naddAtom 4 c\n"
              "addAtom 5 d\nstartChoiceRule 0 2\naddHeadAtomInChoiceRule 1\naddHeadAtomInChoiceRule 2\nendChoiceRule\n"
              "startVeskRule 3 1\naddHeadAtom 3\naddBodyLiteral 1 1\naddBodyLiteral 2 0\nendVeskRule\n"
              "startVeskRule 2 1\naddHeadAtom 4\naddBodyLiteral 2 0\nendVeskRule\n"
              "addTrueSupportedAtom 5\nendProgram\n");
    // one string under two conditions: one atom, one rule per condition
    calls = readAspif("asp 1 0 0\n1 1 2 1 2 0 0\n4 1 t 1 1\n4 1 t 1 2\n0\n");
    EXPECT_EQ(calls,
              "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\naddAtom 3 t\n"
              "startChoiceRule 0 2\naddHeadAtomInChoiceRule 1\naddHeadAtomInChoiceRule 2\nendChoiceRule\n"
              "startVeskRule 2 1\naddHeadAtom 3\naddBodyLiteral 1 1\nendVeskRule\n"
              "startVeskRule 2 1\naddHeadAtom 3\naddBodyLiteral 2 1\nendVeskRule\nendProgram\n");
}

TEST(AspifFormat, ExternalsAssumptionsProjectionHeuristics) {
    struct Case {
        const char* statements;
        const char* calls;
    } cases[] = {
        // free: a choice; true: a fact; false and release: nothing; the last statement counts
        {"5 1 0\n5 2 1\n5 3 2\n5 4 3\n5 5 1\n5 5 2\n",
         "startChoiceRule 0 1\naddHeadAtomInChoiceRule 1\nendChoiceRule\naddTrueSupportedAtom 2\n"},
        // an atom with a rule keeps only its rule; a released atom stays released
        {"5 3 3\n5 3 1\n5 1 0\n1 0 1 1 0 1 2\n5 2 1\n", "startVeskRule 2 1\naddHeadAtom 1\naddBodyLiteral 2 1\nendVeskRule\n"
                                          "addTrueSupportedAtom 2\n"},
        // assumptions: the literals must hold
        {"6 2 1 -2\n", "addTrueUnsupportedAtom 1\naddFalseAtom 2\n"},
        // projection: atoms once each, in input order; an empty statement counts
        {"3 2 2 1\n3 0\n3 2 1 3\n", "addProjectionStatement\naddProjectionAtom 2\naddProjectionAtom 1\naddProjectionAtom 3\n"},
        {"3 0\n", "addProjectionStatement\n"},
        // heuristics are kept with their condition
        {"7 1 1 -1 2 1 -2\n", "addHeuristicStatement 1 1 -1 2 -2\n"},
        // comments
        {"10 a comment 1 2 3\n", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(afterAtoms(c.statements), std::string(c.calls) + "endProgram\n") << c.statements;
}

// Edges 1 -> 2 under a, 2 -> 1 under b, a loop 3 -> 3 under not a, 2 -> 4 always: the
// atoms r(1, x) (3 and 4) say what node 1 reaches inside its component {1, 2}; the
// loop is a constraint, and the edge to 4 is on no cycle.
// Atom numbers with gaps: ids in the order of the numbers.
TEST(AspifFormat, SparseAtomNumbers) {
    EXPECT_EQ(readAspif("asp 1 0 0\n1 0 1 4000000000 0 1 -70\n4 1 a 1 4000000000\n4 1 b 1 70\n0\n"),
              "startProgram\naddAtom 0\naddAtom 1 b\naddAtom 2 a\nstartVeskRule 2 1\naddHeadAtom 2\n"
              "addBodyLiteral 1 0\nendVeskRule\nendProgram\n");
}

TEST(AspifFormat, EdgesBecomeReachability) {
    std::string calls = afterAtoms("1 1 2 1 2 0 0\n8 1 2 1 1\n8 2 1 1 2\n8 3 3 1 -1\n8 2 4 0\n");
    EXPECT_EQ(calls,
              "startChoiceRule 0 2\naddHeadAtomInChoiceRule 1\naddHeadAtomInChoiceRule 2\nendChoiceRule\n"
              "startVeskRule 2 1\naddHeadAtom 4\naddBodyLiteral 1 1\nendVeskRule\n"        // r(1,2) :- a.
              "startVeskRule 3 1\naddHeadAtom 3\naddBodyLiteral 2 1\naddBodyLiteral 4 1\nendVeskRule\n"  // r(1,1) :- b, r(1,2).
              "addTrueUnsupportedAtom 1\naddFalseAtom 3\nendProgram\n");  // :- not a.  :- r(1,1).
}

TEST(AspifFormat, MalformedInput) {
    struct Case {
        const char* input;
        const char* message;
    } cases[] = {
        {"", "line 1: the header 'asp 1 0 0' expected"},
        {"asp 2 0 0\n0\n", "line 1: the major version 1 expected"},
        {"asp 1 0 0\n1 0 1 1 0 0\n", "line 3: the statement 0 that ends the program expected"},
        {"asp 1 0 0\n1 2 1 1 0 0\n0\n", "line 2: a head type (0 disjunction, 1 choice) expected"},
        {"asp 1 0 0\n1 0 1 0 0 0\n0\n", "line 2: a positive atom expected"},
        {"asp 1 0 0\n1 0 1 1 0 1 0\n0\n", "line 2: a literal (a nonzero atom number) expected"},
        {"asp 1 0 0\n1 0 1 1 0 2 2\n0\n", "line 2: a literal (a nonzero atom number) expected"},
        {"asp 1 0 0\n1 0 1 1 0 1000 2\n0\n", "line 2: the number of body literals expected"},
        {"asp 1 0 0\n1 0 1 1 0 0 5\n0\n", "line 2: the end of the line expected"},
        {"asp 1 0 0\n11 1\n0\n", "line 2: a statement type (0 to 10) expected"},
        {"asp 1 0 0\n4 9 ab\n0\n", "line 2: a string of the given length expected"},
        {"asp 1 0 0\n4 4 ab\n0\n", "line 2: a string on one line expected"},
        {"asp 1 0 0\n5 1 4\n0\n", "line 2: an initial value (0 free, 1 true, 2 false, 3 release) expected"},
        {"asp 1 0 0\n0\n1 0 1 1 0 0\n", "line 3: the end of the input after the statement 0 expected"},
        {"asp 1 0 0\n1 0 1 1 1 0 2 2 2147483647 3 1\n0\n", "line 2: weights with a sum below 2^31 expected"},
        {"asp 1 0 0\n2 0 1 1 1x\n0\n", "line 2: a weight expected"},
        // a constraint that cannot hold is reported only for a complete input
        {"asp 1 0 0\n1 0 0 0 0\n1 x\n0\n", "line 3: a head type (0 disjunction, 1 choice) expected"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseError<AspifFormat>(c.input), std::string("Error during parsing.\n") + c.message + "\n") << c.input;
}

TEST(AspifFormat, RefusedStatementsAreNamed) {
    EXPECT_EQ(parseError<AspifFormat>("asp 1 0 0 incremental\n0\n"),
              "The tag 'incremental' (a program in several steps) on line 1 is not supported: vesk solves one ground "
              "program.\n");
    EXPECT_EQ(parseError<AspifFormat>("asp 1 0 0\n1 0 1 1 0 0\n9 0 1 200\n0\n"),
              "The statement 9 (theory terms and atoms, '&...') on line 3 is not supported: vesk has no theory "
              "solver.\n");
}
