#include <gtest/gtest.h>

#include <string>

#include "input/AspifFormat.h"
#include "tests/unit/readers/RecordingBuilder.h"

namespace {

// The statements between the header and the statement 0 that ends the program.
std::string statements(const std::string& lines) { return "asp 1 0 0\n" + lines + "0\n"; }

struct Case {
    std::string input;
    const char* transcript;  // see transcript() in RecordingBuilder.h
};

const Case CASES[] = {
        // rules
        // a :- b, not c.
        {statements("1 0 1 1 0 2 2 -3\n"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\naddAtom 3\nstartVeskRule 3 1\naddHeadAtom 1\n"
         "addBodyLiteral 2 1\naddBodyLiteral 3 0\nendVeskRule\nendProgram\n"},
        // a | b :- not c.  and a fact
        {statements("1 0 2 1 2 0 1 -3\n1 0 1 4 0 0\n"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\naddAtom 3\naddAtom 4\nstartVeskRule 3 2\n"
         "addHeadAtom 1\naddHeadAtom 2\naddBodyLiteral 3 0\nendVeskRule\naddTrueSupportedAtom 4\nendProgram\n"},
        // {a; b} :- c.  and an empty choice
        {statements("1 1 2 1 2 0 1 3\n1 1 0 0 0\n"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\naddAtom 3\nstartChoiceRule 1 2\n"
         "addHeadAtomInChoiceRule 1\naddHeadAtomInChoiceRule 2\naddBodyLiteralInChoiceRule 3 1\n"
         "endChoiceRule\nstartChoiceRule 0 0\nendChoiceRule\nendProgram\n"},
        // :- a, not b.   :- a.   :- not b.
        {statements("1 0 0 0 2 1 -2\n1 0 0 0 1 1\n1 0 0 0 1 -2\n"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\nstartVeskRule 2 0\naddBodyLiteralInConstraint 1 1\n"
         "addBodyLiteralInConstraint 2 0\nendVeskRule\naddTrueUnsupportedAtom 2\naddFalseAtom 1\nendProgram\n"},
        // a :- a.  is dropped; a :- b, not b.  too; repeated literals count once
        {statements("1 0 1 1 0 1 1\n1 0 1 1 0 2 2 -2\n1 0 2 1 1 0 3 2 2 -3\n"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\naddAtom 3\nstartVeskRule 3 1\naddHeadAtom 1\n"
         "addBodyLiteral 2 1\naddBodyLiteral 3 0\nendVeskRule\nendProgram\n"},
        // weight bodies
        // a :- 2 #sum{1:b; 2:not c; 3:d}: an aggregate atom and the rule from it
        {statements("1 0 1 1 1 2 3 2 1 -3 2 4 3\n"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtomInAnAggregateSet 2\naddAtomInAnAggregateSet 3\n"
         "addAtomInAnAggregateSet 4\naddAuxAggregateAtomGreater -> 5\nstartVeskRule 2 1\naddHeadAtom 1\n"
         "addBodyLiteral 5 1\nendVeskRule\nstartAggregateSum 5 2 4294967295 3\naddAtomInTheAggregate 2 1 0\n"
         "addAtomInTheAggregate 3 -2 1\naddAtomInTheAggregate 4 3 2\nendAggregateSum\nendProgram\n"},
        // weights 1 over positive literals: a count; a choice head keeps its aggregate body
        {statements("1 1 1 1 1 2 2 2 1 3 1\n"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtomInAnAggregateSet 2\naddAtomInAnAggregateSet 3\n"
         "addAuxAggregateAtomGreater -> 4\nstartChoiceRule 1 1\naddHeadAtomInChoiceRule 1\n"
         "addBodyLiteralInChoiceRule 4 1\nendChoiceRule\nstartAggregateCount 4 2 4294967295 2\n"
         "addAtomInTheAggregate 2 1 0\naddAtomInTheAggregate 3 1 1\nendAggregateCount\nendProgram\n"},
        // a constraint on the aggregate alone makes its atom false
        {statements("1 0 0 1 1 2 1 1 2 1\n"),
         "startProgram\naddAtom 0\naddAtomInAnAggregateSet 1\naddAtomInAnAggregateSet 2\n"
         "addAuxAggregateAtomGreater -> 3\nstartAggregateCount 3 1 4294967295 2\n"
         "addAtomInTheAggregate 1 1 0\naddAtomInTheAggregate 2 1 1\nendAggregateCount\naddFalseAtom 3\n"
         "endProgram\n"},
        // a negative weight counts the negated literal: -2:b >= -1 is 2:not b >= 1
        {statements("1 0 1 1 1 -1 1 2 -2\n"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtomInAnAggregateSet 2\naddAuxAggregateAtomGreater -> 3\n"
         "startVeskRule 2 1\naddHeadAtom 1\naddBodyLiteral 3 1\nendVeskRule\n"
         "startAggregateSum 3 1 4294967295 1\naddAtomInTheAggregate 2 -2 0\nendAggregateSum\nendProgram\n"},
        // a bound nothing reaches drops the rule; a bound of 0 or less is always met
        {statements("1 0 1 1 1 4 1 2 3\n1 0 1 3 1 0 1 2 3\n"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\naddAtom 3\naddTrueSupportedAtom 3\nendProgram\n"},
        // minimize: priorities 5, 0 and -3; a weight 0 alone still makes its priority a level
        {statements("1 1 2 1 2 0 0\n2 5 1 1 7\n2 0 2 -2 2 1 -1\n2 -3 1 2 0\n"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\nstartChoiceRule 0 2\naddHeadAtomInChoiceRule 1\n"
         "addHeadAtomInChoiceRule 2\nendChoiceRule\naddWeakConstraintLevel 5\naddWeakConstraintLevel 0\n"
         "addWeakConstraintLevel -3\naddAuxAtomForWeakConstraint -> 3\nstartWeakConstraint 2 7 5\n"
         "addAuxAtomInWeakConstraint 3\naddLiteralInWeakConstraint 1 1\nendWeakConstraint\n"
         "addAuxAtomForWeakConstraint -> 4\nstartWeakConstraint 2 2 0\naddAuxAtomInWeakConstraint 4\n"
         "addLiteralInWeakConstraint 2 0\nendWeakConstraint\naddAuxAtomForWeakConstraint -> 5\n"
         "startWeakConstraint 2 -1 0\naddAuxAtomInWeakConstraint 5\naddLiteralInWeakConstraint 1 1\n"
         "endWeakConstraint\nendProgram\n"},
        // output statements
        // a and e name atom 1; b under a condition of two literals, c under not 2, d always: fresh
        // atoms 3.. defined by their conditions
        {"asp 1 0 0\n1 1 2 1 2 0 0\n4 1 a 1 1\n4 1 b 2 1 -2\n4 1 c 1 -2\n4 1 d 0\n4 1 e 1 1\n4 3 f g 1 2\n0\n",
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtomName 1 e\naddAtom 2 f g\naddAtom 3 b\naddAtom 4 c\n"
         "addAtom 5 d\nstartChoiceRule 0 2\naddHeadAtomInChoiceRule 1\naddHeadAtomInChoiceRule 2\n"
         "endChoiceRule\nstartVeskRule 3 1\naddHeadAtom 3\naddBodyLiteral 1 1\naddBodyLiteral 2 0\n"
         "endVeskRule\nstartVeskRule 2 1\naddHeadAtom 4\naddBodyLiteral 2 0\nendVeskRule\n"
         "addTrueSupportedAtom 5\nendProgram\n"},
        // one string under two conditions: one atom, one rule per condition
        {"asp 1 0 0\n1 1 2 1 2 0 0\n4 1 t 1 1\n4 1 t 1 2\n0\n",
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\naddAtom 3 t\nstartChoiceRule 0 2\n"
         "addHeadAtomInChoiceRule 1\naddHeadAtomInChoiceRule 2\nendChoiceRule\nstartVeskRule 2 1\n"
         "addHeadAtom 3\naddBodyLiteral 1 1\nendVeskRule\nstartVeskRule 2 1\naddHeadAtom 3\n"
         "addBodyLiteral 2 1\nendVeskRule\nendProgram\n"},
        // externals, assumptions, projection, heuristics, comments
        // free: a choice; true: a fact; false and release: nothing; the last statement counts
        {statements("5 1 0\n5 2 1\n5 3 2\n5 4 3\n5 5 1\n5 5 2\n"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\naddAtom 3\naddAtom 4\naddAtom 5\n"
         "startChoiceRule 0 1\naddHeadAtomInChoiceRule 1\nendChoiceRule\naddTrueSupportedAtom 2\nendProgram\n"},
        // an atom with a rule keeps only its rule; a released atom stays released
        {statements("5 3 3\n5 3 1\n5 1 0\n1 0 1 1 0 1 2\n5 2 1\n"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\naddAtom 3\nstartVeskRule 2 1\naddHeadAtom 1\n"
         "addBodyLiteral 2 1\nendVeskRule\naddTrueSupportedAtom 2\nendProgram\n"},
        // assumptions: the literals must hold
        {statements("6 2 1 -2\n"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\naddTrueUnsupportedAtom 1\naddFalseAtom 2\n"
         "endProgram\n"},
        // projection: atoms once each, in input order; an empty statement counts
        {statements("3 2 2 1\n3 0\n3 2 1 3\n"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\naddAtom 3\naddProjectionStatement\n"
         "addProjectionAtom 2\naddProjectionAtom 1\naddProjectionAtom 3\nendProgram\n"},
        {statements("3 0\n"),
         "startProgram\naddAtom 0\naddProjectionStatement\nendProgram\n"},
        // heuristics are kept with their condition
        {statements("7 1 1 -1 2 1 -2\n"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\naddHeuristicStatement 1 1 -1 2 -2\nendProgram\n"},
        {statements("10 a comment 1 2 3\n"),
         "startProgram\naddAtom 0\nendProgram\n"},
        // atom numbers with gaps: ids in the order of the numbers
        {"asp 1 0 0\n1 0 1 4000000000 0 1 -70\n4 1 a 1 4000000000\n4 1 b 1 70\n0\n",
         "startProgram\naddAtom 0\naddAtom 1 b\naddAtom 2 a\nstartVeskRule 2 1\naddHeadAtom 2\n"
         "addBodyLiteral 1 0\nendVeskRule\nendProgram\n"},
        // edges 1 -> 2 under a, 2 -> 1 under b, a loop 3 -> 3 under not a, 2 -> 4 always: the atoms
        // r(1, x) (3 and 4) say what node 1 reaches inside its component {1, 2}; the loop is a
        // constraint, and the edge to 4 is on no cycle
        // r(1,2) :- a.  r(1,1) :- b, r(1,2).  :- not a.  :- r(1,1).
        {statements("1 1 2 1 2 0 0\n8 1 2 1 1\n8 2 1 1 2\n8 3 3 1 -1\n8 2 4 0\n"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\naddAtom 3\naddAtom 4\nstartChoiceRule 0 2\n"
         "addHeadAtomInChoiceRule 1\naddHeadAtomInChoiceRule 2\nendChoiceRule\nstartVeskRule 2 1\n"
         "addHeadAtom 4\naddBodyLiteral 1 1\nendVeskRule\nstartVeskRule 3 1\naddHeadAtom 3\n"
         "addBodyLiteral 2 1\naddBodyLiteral 4 1\nendVeskRule\naddTrueUnsupportedAtom 1\naddFalseAtom 3\n"
         "endProgram\n"},
        // malformed input
        {"",
         "error: Error during parsing.\nline 1: the header 'asp 1 0 0' expected\n"},
        {"asp 2 0 0\n0\n",
         "error: Error during parsing.\nline 1: the major version 1 expected\n"},
        {"asp 1 0 0\n1 0 1 1 0 0\n",
         "error: Error during parsing.\nline 3: the statement 0 that ends the program expected\n"},
        {"asp 1 0 0\n1 2 1 1 0 0\n0\n",
         "error: Error during parsing.\nline 2: a head type (0 disjunction, 1 choice) expected\n"},
        {"asp 1 0 0\n1 0 1 0 0 0\n0\n",
         "error: Error during parsing.\nline 2: a positive atom expected\n"},
        {"asp 1 0 0\n1 0 1 1 0 1 0\n0\n",
         "error: Error during parsing.\nline 2: a literal (a nonzero atom number) expected\n"},
        {"asp 1 0 0\n1 0 1 1 0 2 2\n0\n",
         "error: Error during parsing.\nline 2: a literal (a nonzero atom number) expected\n"},
        {"asp 1 0 0\n1 0 1 1 0 1000 2\n0\n",
         "error: Error during parsing.\nline 2: the number of body literals expected\n"},
        {"asp 1 0 0\n1 0 1 1 0 0 5\n0\n",
         "error: Error during parsing.\nline 2: the end of the line expected\n"},
        {"asp 1 0 0\n11 1\n0\n",
         "error: Error during parsing.\nline 2: a statement type (0 to 10) expected\n"},
        {"asp 1 0 0\n4 9 ab\n0\n",
         "error: Error during parsing.\nline 2: a string of the given length expected\n"},
        {"asp 1 0 0\n4 4 ab\n0\n",
         "error: Error during parsing.\nline 2: a string on one line expected\n"},
        {"asp 1 0 0\n5 1 4\n0\n",
         "error: Error during parsing.\n"
         "line 2: an initial value (0 free, 1 true, 2 false, 3 release) expected\n"},
        {"asp 1 0 0\n0\n1 0 1 1 0 0\n",
         "error: Error during parsing.\nline 3: the end of the input after the statement 0 expected\n"},
        {"asp 1 0 0\n1 0 1 1 1 0 2 2 2147483647 3 1\n0\n",
         "error: Error during parsing.\nline 2: weights with a sum below 2^31 expected\n"},
        {"asp 1 0 0\n2 0 1 1 1x\n0\n",
         "error: Error during parsing.\nline 2: a weight expected\n"},
        // a constraint that cannot hold is reported only for a complete input
        {"asp 1 0 0\n1 0 0 0 0\n1 x\n0\n",
         "error: Error during parsing.\nline 3: a head type (0 disjunction, 1 choice) expected\n"},
        {"asp 1 0 0\n1 0 0 0 0\n0\n",
         "incoherent\n"},
        // statements this solver refuses are named
        {"asp 1 0 0 incremental\n0\n",
         "error: The tag 'incremental' (a program in several steps) on line 1 is not supported: vesk solves "
         "one ground program.\n"},
        {"asp 1 0 0\n1 0 1 1 0 0\n9 0 1 200\n0\n",
         "error: The statement 9 (theory terms and atoms, '&...') on line 3 is not supported: vesk has no "
         "theory solver.\n"},
};

}  // namespace

TEST(AspifFormat, Transcripts) {
    for (const Case& c : CASES) EXPECT_EQ(transcript<AspifFormat>(c.input), c.transcript) << c.input;
}
