#include <gtest/gtest.h>

#include <string>

#include "input/GringoNumericFormat.h"
#include "tests/unit/readers/RecordingBuilder.h"

namespace {

// Rules, then an empty symbol table and the usual compute statement.
std::string rulesOnly(const std::string& rules) { return rules + "\n0\n0\nB+\n0\nB-\n1\n0\n1\n"; }

struct Case {
    std::string input;
    const char* transcript;  // see transcript() in RecordingBuilder.h
};

const Case CASES[] = {
        // rules, an atom table and the compute statement
        // a :- not b.  b :- not a.  c | d.  :- c, d.
        {"1 2 1 1 3\n1 3 1 1 2\n8 2 4 5 0 0\n1 1 2 0 4 5\n0\n2 a\n3 b\n4 c\n5 d\n0\nB+\n0\nB-\n1\n0\n1\n",
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\naddAtom 4 d\nstartVeskRule 2 1\n"
         "addHeadAtom 1\naddBodyLiteral 2 0\nendVeskRule\nstartVeskRule 2 1\naddHeadAtom 2\n"
         "addBodyLiteral 1 0\nendVeskRule\nstartVeskRule 2 2\naddHeadAtom 3\naddHeadAtom 4\nendVeskRule\n"
         "startVeskRule 2 0\naddBodyLiteralInConstraint 3 1\naddBodyLiteralInConstraint 4 1\nendVeskRule\n"
         "endProgram\n"},
        // rules of one or no literal are facts and fixed atoms; rules that always hold are dropped
        {rulesOnly("1 2 0 0"),
         "startProgram\naddAtom 0\naddAtom 1\naddTrueSupportedAtom 1\nendProgram\n"},
        {rulesOnly("1 1 1 0 2"),
         "startProgram\naddAtom 0\naddAtom 1\naddFalseAtom 1\nendProgram\n"},
        {rulesOnly("1 1 1 1 2"),
         "startProgram\naddAtom 0\naddAtom 1\naddTrueUnsupportedAtom 1\nendProgram\n"},
        // a :- not a.
        {rulesOnly("1 2 1 1 2"),
         "startProgram\naddAtom 0\naddAtom 1\naddTrueUnsupportedAtom 1\nendProgram\n"},
        // a :- a.
        {rulesOnly("1 2 1 0 2"),
         "startProgram\naddAtom 0\naddAtom 1\nendProgram\n"},
        // a :- b, not b.
        {rulesOnly("1 2 2 1 3 3"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\nendProgram\n"},
        {rulesOnly("8 2 2 3 1 1 2"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\nstartVeskRule 2 1\naddHeadAtom 2\n"
         "addBodyLiteral 1 0\nendVeskRule\nendProgram\n"},
        {rulesOnly("3 1 2 1 1 2"),
         "startProgram\naddAtom 0\naddAtom 1\nstartChoiceRule 1 0\naddBodyLiteralInChoiceRule 1 0\n"
         "endChoiceRule\nendProgram\n"},
        // {a; b} :- a. keeps the choice of b
        {rulesOnly("3 2 2 3 1 0 2"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\nstartChoiceRule 1 1\naddHeadAtomInChoiceRule 2\n"
         "addBodyLiteralInChoiceRule 1 1\nendChoiceRule\nendProgram\n"},
        // repeated literals are kept once
        {rulesOnly("8 3 2 3 2 0 0"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\nstartVeskRule 2 2\naddHeadAtom 1\naddHeadAtom 2\n"
         "endVeskRule\nendProgram\n"},
        {rulesOnly("1 2 3 1 3 4 4"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\naddAtom 3\nstartVeskRule 3 1\naddHeadAtom 1\n"
         "addBodyLiteral 3 1\naddBodyLiteral 2 0\nendVeskRule\nendProgram\n"},
        // the false atom leaves heads and negative bodies; in a positive body it drops the rule
        {rulesOnly("8 2 1 2 1 0 3"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\nstartVeskRule 2 1\naddHeadAtom 1\n"
         "addBodyLiteral 2 1\nendVeskRule\nendProgram\n"},
        {rulesOnly("3 2 1 2 0 0"),
         "startProgram\naddAtom 0\naddAtom 1\nstartChoiceRule 0 1\naddHeadAtomInChoiceRule 1\nendChoiceRule\n"
         "endProgram\n"},
        {rulesOnly("1 2 2 0 1 3"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\nendProgram\n"},
        {rulesOnly("1 1 1 0 1"),
         "startProgram\naddAtom 0\nendProgram\n"},
        {rulesOnly("1 2 2 1 1 3"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\nstartVeskRule 2 1\naddHeadAtom 1\n"
         "addBodyLiteral 2 1\nendVeskRule\nendProgram\n"},
        {rulesOnly("1 2 1 1 1"),
         "startProgram\naddAtom 0\naddAtom 1\naddTrueSupportedAtom 1\nendProgram\n"},
        // rules that cannot hold stop the reading: ":- .", ":- not false.", "false :- 0 {}.", the false atom in B+
        {rulesOnly("1 1 0 0"),
         "incoherent\n"},
        {rulesOnly("1 1 1 1 1"),
         "incoherent\n"},
        {rulesOnly("2 1 0 0 0"),
         "incoherent\n"},
        {"1 2 1 0 3\n0\n3 b\n0\nB+\n1\n0\nB-\n0\n1\n",
         "incoherent\n"},
        // cardinality rules: an aggregate atom after all atoms of the input
        // 3 :- 2 {1, 2, 4}.
        {rulesOnly("2 4 3 0 2 2 3 5"),
         "startProgram\naddAtom 0\naddAtomInAnAggregateSet 1\naddAtomInAnAggregateSet 2\naddAtom 3\n"
         "addAtomInAnAggregateSet 4\naddAuxAggregateAtomGreater -> 5\nstartVeskRule 2 1\naddHeadAtom 3\n"
         "addBodyLiteral 5 1\nendVeskRule\nstartAggregateCount 5 2 4294967295 3\n"
         "addAtomInTheAggregate 1 1 0\naddAtomInTheAggregate 2 1 1\naddAtomInTheAggregate 4 1 2\n"
         "endAggregateCount\nendProgram\n"},
        // a negative literal makes it a sum with weight -1
        {rulesOnly("2 4 3 1 2 2 3 5"),
         "startProgram\naddAtom 0\naddAtomInAnAggregateSet 1\naddAtomInAnAggregateSet 2\naddAtom 3\n"
         "addAtomInAnAggregateSet 4\naddAuxAggregateAtomGreater -> 5\nstartVeskRule 2 1\naddHeadAtom 3\n"
         "addBodyLiteral 5 1\nendVeskRule\nstartAggregateSum 5 2 4294967295 3\naddAtomInTheAggregate 1 -1 0\n"
         "addAtomInTheAggregate 2 1 1\naddAtomInTheAggregate 4 1 2\nendAggregateSum\nendProgram\n"},
        // head 1: the aggregate must not hold; two rules on one head get two aggregate atoms
        {rulesOnly("2 1 2 0 1 2 3\n2 4 2 0 2 2 3\n2 4 1 0 1 2"),
         "startProgram\naddAtom 0\naddAtomInAnAggregateSet 1\naddAtomInAnAggregateSet 2\naddAtom 3\n"
         "addAuxAggregateAtomGreater -> 4\naddAuxAggregateAtomGreater -> 5\naddAuxAggregateAtomGreater -> 6\n"
         "startVeskRule 2 1\naddHeadAtom 3\naddBodyLiteral 5 1\nendVeskRule\nstartVeskRule 2 1\n"
         "addHeadAtom 3\naddBodyLiteral 6 1\nendVeskRule\nstartAggregateCount 4 1 4294967295 2\n"
         "addAtomInTheAggregate 1 1 0\naddAtomInTheAggregate 2 1 1\nendAggregateCount\n"
         "startAggregateCount 5 2 4294967295 2\naddAtomInTheAggregate 1 1 0\naddAtomInTheAggregate 2 1 1\n"
         "endAggregateCount\nstartAggregateCount 6 1 4294967295 1\naddAtomInTheAggregate 1 1 0\n"
         "endAggregateCount\naddFalseAtom 4\nendProgram\n"},
        // the false atom in the set: positive never counts, negative always counts
        {rulesOnly("2 4 3 1 2 1 2 3"),
         "startProgram\naddAtom 0\naddAtomInAnAggregateSet 1\naddAtomInAnAggregateSet 2\naddAtom 3\n"
         "addAuxAggregateAtomGreater -> 4\nstartVeskRule 2 1\naddHeadAtom 3\naddBodyLiteral 4 1\n"
         "endVeskRule\nstartAggregateCount 4 1 4294967295 2\naddAtomInTheAggregate 1 1 0\n"
         "addAtomInTheAggregate 2 1 1\nendAggregateCount\nendProgram\n"},
        // a bound nothing reaches drops the rule; bound 0 makes the head a fact
        {rulesOnly("2 4 2 0 3 2 3"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\naddAtom 3\nendProgram\n"},
        {rulesOnly("2 4 2 0 0 2 3"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\naddAtom 3\naddTrueSupportedAtom 3\nendProgram\n"},
        // weight rules
        // p :- 2 #sum{1:a; 2:not b; 3:c}. as written by gringo
        {"3 3 2 3 4 0 0\n5 7 2 3 1 3 2 4 2 1 3\n1 8 1 0 7\n0\n2 a\n3 b\n4 c\n8 p\n0\nB+\n0\nB-\n1\n0\n1\n",
         "startProgram\naddAtom 0\naddAtomInAnAggregateSet 1 a\naddAtomInAnAggregateSet 2 b\n"
         "addAtomInAnAggregateSet 3 c\naddAtom 4\naddAtom 5 p\naddAuxAggregateAtomGreater -> 6\n"
         "startChoiceRule 0 3\naddHeadAtomInChoiceRule 1\naddHeadAtomInChoiceRule 2\n"
         "addHeadAtomInChoiceRule 3\nendChoiceRule\nstartVeskRule 2 1\naddHeadAtom 4\naddBodyLiteral 6 1\n"
         "endVeskRule\nstartVeskRule 2 1\naddHeadAtom 5\naddBodyLiteral 4 1\nendVeskRule\n"
         "startAggregateSum 6 2 4294967295 3\naddAtomInTheAggregate 1 1 0\naddAtomInTheAggregate 2 -2 1\n"
         "addAtomInTheAggregate 3 3 2\nendAggregateSum\nendProgram\n"},
        // weights 0 are left out; elements ascend by weight
        {rulesOnly("5 5 4 3 0 2 3 4 5 0 1"),
         "startProgram\naddAtom 0\naddAtomInAnAggregateSet 1\naddAtom 2\naddAtomInAnAggregateSet 3\n"
         "addAtom 4\naddAuxAggregateAtomGreater -> 5\nstartVeskRule 2 1\naddHeadAtom 4\naddBodyLiteral 5 1\n"
         "endVeskRule\nstartAggregateSum 5 4 4294967295 2\naddAtomInTheAggregate 3 1 0\n"
         "addAtomInTheAggregate 1 5 1\nendAggregateSum\nendProgram\n"},
        // minimize statements: the later statement is the more important one, it gets the higher level
        {rulesOnly("3 2 2 3 0 0\n6 0 2 1 2 3 1 2\n6 0 1 0 3 4\n6 0 2 1 1 1 5 6"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\nstartChoiceRule 0 2\naddHeadAtomInChoiceRule 1\n"
         "addHeadAtomInChoiceRule 2\nendChoiceRule\naddWeakConstraintLevel 1\naddWeakConstraintLevel 2\n"
         "addWeakConstraintLevel 3\naddAuxAtomForWeakConstraint -> 3\nstartWeakConstraint 2 1 1\n"
         "addAuxAtomInWeakConstraint 3\naddLiteralInWeakConstraint 1 0\nendWeakConstraint\n"
         "addAuxAtomForWeakConstraint -> 4\nstartWeakConstraint 2 2 1\naddAuxAtomInWeakConstraint 4\n"
         "addLiteralInWeakConstraint 2 1\nendWeakConstraint\naddAuxAtomForWeakConstraint -> 5\n"
         "startWeakConstraint 2 4 2\naddAuxAtomInWeakConstraint 5\naddLiteralInWeakConstraint 2 1\n"
         "endWeakConstraint\naddAuxAtomForWeakConstraint -> 6\nstartWeakConstraint 1 5 3\n"
         "addAuxAtomInWeakConstraint 6\nendWeakConstraint\nendProgram\n"},
        // weights as written: a negative one and levels whose costs pass 32 bits
        {rulesOnly("3 2 2 3 0 0\n6 0 2 1 2 3 -4 2147483647\n6 0 1 0 3 2147483647\n6 0 1 0 2 -2147483648"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\nstartChoiceRule 0 2\naddHeadAtomInChoiceRule 1\n"
         "addHeadAtomInChoiceRule 2\nendChoiceRule\naddWeakConstraintLevel 1\naddWeakConstraintLevel 2\n"
         "addWeakConstraintLevel 3\naddAuxAtomForWeakConstraint -> 3\nstartWeakConstraint 2 -4 1\n"
         "addAuxAtomInWeakConstraint 3\naddLiteralInWeakConstraint 1 0\nendWeakConstraint\n"
         "addAuxAtomForWeakConstraint -> 4\nstartWeakConstraint 2 2147483647 1\n"
         "addAuxAtomInWeakConstraint 4\naddLiteralInWeakConstraint 2 1\nendWeakConstraint\n"
         "addAuxAtomForWeakConstraint -> 5\nstartWeakConstraint 2 2147483647 2\n"
         "addAuxAtomInWeakConstraint 5\naddLiteralInWeakConstraint 2 1\nendWeakConstraint\n"
         "addAuxAtomForWeakConstraint -> 6\nstartWeakConstraint 2 -2147483648 3\n"
         "addAuxAtomInWeakConstraint 6\naddLiteralInWeakConstraint 1 1\nendWeakConstraint\nendProgram\n"},
        // a statement of weights 0 only, or of the false atom only, is still a level of the cost
        {rulesOnly("3 2 2 3 0 0\n6 0 1 0 2 0\n6 0 1 0 1 7\n6 0 1 0 3 1"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\nstartChoiceRule 0 2\naddHeadAtomInChoiceRule 1\n"
         "addHeadAtomInChoiceRule 2\nendChoiceRule\naddWeakConstraintLevel 1\naddWeakConstraintLevel 2\n"
         "addWeakConstraintLevel 3\naddAuxAtomForWeakConstraint -> 3\nstartWeakConstraint 2 1 3\n"
         "addAuxAtomInWeakConstraint 3\naddLiteralInWeakConstraint 2 1\nendWeakConstraint\nendProgram\n"},
        // the symbol table
        // names run to the end of the line
        {"1 2 0 0\n0\n2 p(\"a b\")\n0\nB+\n0\nB-\n1\n0\n1\n",
         "startProgram\naddAtom 0\naddAtom 1 p(\"a b\")\naddTrueSupportedAtom 1\nendProgram\n"},
        // only the atoms that occur exist, numbered densely in the order of their numbers
        {"1 8 1 1 2\n0\n5 e\n0\nB+\n0\nB-\n1\n0\n1\n",
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2 e\naddAtom 3\nstartVeskRule 2 1\naddHeadAtom 3\n"
         "addBodyLiteral 1 0\nendVeskRule\nendProgram\n"},
        // named atoms beyond every rule are created
        {"0\n3 c\n0\nB+\n0\nB-\n1\n0\n1\n",
         "startProgram\naddAtom 0\naddAtom 1 c\nendProgram\n"},
        // several names of one atom are all kept, in input order
        {"1 2 0 0\n0\n3 c\n2 a\n2 b\n0\nB+\n0\nB-\n1\n0\n1\n",
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtomName 1 b\naddAtom 2 c\naddTrueSupportedAtom 1\n"
         "endProgram\n"},
        // atom numbers may leave gaps of any size up to 32 bits
        {"1 100000 0 0\n0\n100000 a\n0\nB+\n0\nB-\n1\n0\n1\n",
         "startProgram\naddAtom 0\naddAtom 1 a\naddTrueSupportedAtom 1\nendProgram\n"},
        {"1 4294967295 1 0 3000000000\n1 7 1 1 4294967295\n0\n4294967295 z\n0\nB+\n3000000000\n0\nB-\n1\n0\n1\n",
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\naddAtom 3 z\nstartVeskRule 2 1\naddHeadAtom 3\n"
         "addBodyLiteral 2 1\nendVeskRule\nstartVeskRule 2 1\naddHeadAtom 1\naddBodyLiteral 3 0\n"
         "endVeskRule\naddTrueUnsupportedAtom 2\nendProgram\n"},
        // externals: 91 a v gives the value from outside (0 false, 1 true, 2 free), 92 a releases it
        // (false); only an atom without rules of its own is external
        {rulesOnly("91 2 0"),
         "startProgram\naddAtom 0\naddAtom 1\nendProgram\n"},
        {rulesOnly("91 2 1"),
         "startProgram\naddAtom 0\naddAtom 1\naddTrueSupportedAtom 1\nendProgram\n"},
        {rulesOnly("91 2 2"),
         "startProgram\naddAtom 0\naddAtom 1\nstartChoiceRule 0 1\naddHeadAtomInChoiceRule 1\nendChoiceRule\n"
         "endProgram\n"},
        {rulesOnly("91 2 1\n91 2 0"),
         "startProgram\naddAtom 0\naddAtom 1\nendProgram\n"},
        {rulesOnly("91 2 0\n91 2 2"),
         "startProgram\naddAtom 0\naddAtom 1\nstartChoiceRule 0 1\naddHeadAtomInChoiceRule 1\nendChoiceRule\n"
         "endProgram\n"},
        {rulesOnly("91 2 1\n92 2"),
         "startProgram\naddAtom 0\naddAtom 1\nendProgram\n"},
        // a released atom stays false
        {rulesOnly("92 2\n91 2 1"),
         "startProgram\naddAtom 0\naddAtom 1\nendProgram\n"},
        {rulesOnly("91 2 2\n1 2 1 0 3"),
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\nstartVeskRule 2 1\naddHeadAtom 1\n"
         "addBodyLiteral 2 1\nendVeskRule\nendProgram\n"},
        {rulesOnly("1 2 0 0\n91 2 2"),
         "startProgram\naddAtom 0\naddAtom 1\naddTrueSupportedAtom 1\nendProgram\n"},
        // a rule that the reader drops defines nothing
        {rulesOnly("91 2 1\n1 2 1 0 2"),
         "startProgram\naddAtom 0\naddAtom 1\naddTrueSupportedAtom 1\nendProgram\n"},
        {rulesOnly("91 1 2"),
         "startProgram\naddAtom 0\nendProgram\n"},
        // atoms of directives that need aspif are ordinary atoms, with one warning per directive
        {"3 1 2 0 0\n0\n2 _edge(1,2)\n3 _edge(2,1)\n0\nB+\n0\nB-\n1\n0\n1\n",
         "startProgram\naddAtom 0\naddAtom 1 _edge(1,2)\naddAtom 2 _edge(2,1)\nstartChoiceRule 0 1\n"
         "addHeadAtomInChoiceRule 1\nendChoiceRule\nendProgram\n"
         "warning: #edge needs the aspif format (gringo's default output, without -o smodels); its "
         "_edge(...) atoms are read as ordinary atoms.\n"},
        {"3 1 2 0 0\n0\n2 _heuristic(a,sign,1,0)\n0\nB+\n0\nB-\n1\n0\n1\n",
         "startProgram\naddAtom 0\naddAtom 1 _heuristic(a,sign,1,0)\nstartChoiceRule 0 1\n"
         "addHeadAtomInChoiceRule 1\nendChoiceRule\nendProgram\n"
         "warning: #heuristic needs the aspif format (gringo's default output, without -o smodels); its "
         "_heuristic(...) atoms are read as ordinary atoms.\n"},
        {"3 1 2 0 0\n0\n2 edge(1,2)\n3 x_edge(1)\n0\nB+\n0\nB-\n1\n0\n1\n",
         "startProgram\naddAtom 0\naddAtom 1 edge(1,2)\naddAtom 2 x_edge(1)\nstartChoiceRule 0 1\n"
         "addHeadAtomInChoiceRule 1\nendChoiceRule\nendProgram\n"},
        // the compute statement: B+ atoms must be true but need support, B- atoms are false; atoms
        // that occur only there are created
        {"1 2 1 0 3\n0\n0\nB+\n2\n0\nB-\n1\n6\n0\n1\n",
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\naddAtom 3\nstartVeskRule 2 1\naddHeadAtom 1\n"
         "addBodyLiteral 2 1\nendVeskRule\naddTrueUnsupportedAtom 1\naddFalseAtom 3\nendProgram\n"},
        // the number of models asked for is read and not used; white space may follow it
        {"1 2 0 0\n0\n0\nB+\n0\nB-\n1\n0\n0",
         "startProgram\naddAtom 0\naddAtom 1\naddTrueSupportedAtom 1\nendProgram\n"},
        {"1 2 0 0\n0\n0\nB+\n0\nB-\n1\n0\n4294967295",
         "startProgram\naddAtom 0\naddAtom 1\naddTrueSupportedAtom 1\nendProgram\n"},
        {"1 2 0 0\n0\n0\nB+\n0\nB-\n1\n0\n1 \n\t\n",
         "startProgram\naddAtom 0\naddAtom 1\naddTrueSupportedAtom 1\nendProgram\n"},
        // parse errors say where and what
        {"1 2 0 0\n7 1 2 3\n0\n",
         "error: Error during parsing.\nline 2: rule type 7 is not supported\n"},
        {"4 1",
         "error: Error during parsing.\nline 1: rule type 4 is not supported\n"},
        {"1 2 0 0\nx 0\n",
         "error: Error during parsing.\nline 2: rule type expected\n"},
        {"1 2 1\n",
         "error: Error during parsing.\n"
         "line 2: number of negative literals expected, found the end of the input\n"},
        {"1 2 1 0 0\n",
         "error: Error during parsing.\nline 1: atom expected, found 0\n"},
        {"1 2 2 3 4 5\n",
         "error: Error during parsing.\nline 1: more negative literals than literals\n"},
        {"1 2 0 0\n0\n2 a\n0\n",
         "error: Error during parsing.\nline 5: compute statement B+ expected\n"},
        {"1 2 0 0\n0\n2 a\n0\nB+\n0\nB-\n1\n0\n1\n1 2 0 0\n",
         "error: Error during parsing.\nline 11: invalid extra input after the number of models\n"},
        {"0\n2 a\x01\n0\n",
         "error: Error during parsing.\nline 2: a name must not contain control characters\n"},
        {"91 2 3\n",
         "error: Error during parsing.\nline 1: truth value 0, 1 or 2 expected\n"},
        {"1 2 1 0\n 4294967296\n",
         "error: Error during parsing.\nline 2: atom out of range\n"},
        {"1 2 1 0 -3\n",
         "error: Error during parsing.\nline 1: atom out of range\n"},
        {"1 2 0 0\n0\n2 a\n0\nB+\n",
         "error: Error during parsing.\nline 6: atom expected, found the end of the input\n"},
        {"0\n0\nB+\n0\nB-\n1\n",
         "error: Error during parsing.\nline 7: atom expected, found the end of the input\n"},
        {"0\n0\nB+\n0\nB-\n1\n0\n",
         "error: Error during parsing.\nline 8: number of models expected, found the end of the input\n"},
        {"0\n1 f\n0\n",
         "error: Error during parsing.\nline 2: atom 1 cannot have a name\n"},
        {"5 2 1 1 0 3\n\n 3000000000\n",
         "error: Error during parsing.\nline 3: weight out of range\n"},
        {"",
         "error: Error during parsing.\nline 1: rule type expected, found the end of the input\n"},
        {"1 2 1",
         "error: Error during parsing.\n"
         "line 1: number of negative literals expected, found the end of the input\n"},
        {"1 2 1 1",
         "error: Error during parsing.\nline 1: atom expected, found the end of the input\n"},
        {"x",
         "error: Error during parsing.\nline 1: rule type expected\n"
         "The input looks like a program that is not ground: ground it with gringo first, as in 'gringo "
         "prog.lp | vesk'.\n"},
        // format atom 0
        {"1 0 0 0\n0\n0\nB+\n0\nB-\n0\n1\n",
         "error: Error during parsing.\nline 1: atom expected, found 0\n"},
        // more negative than all literals
        {rulesOnly("1 2 1 2 3"),
         "error: Error during parsing.\nline 1: more negative literals than literals\n"},
        {rulesOnly("1 2 4000000000 0"),
         "error: Error during parsing.\nline 1: the input ends before the 4000000000 numbers announced\n"},
        {rulesOnly("8 4000000000 2"),
         "error: Error during parsing.\nline 1: the input ends before the 4000000000 numbers announced\n"},
        {rulesOnly("3 -1 2 0 0"),
         "error: Error during parsing.\nline 1: number of head atoms out of range\n"},
        {rulesOnly("1 2 1 0 99999999999"),
         "error: Error during parsing.\nline 1: atom out of range\n"},
        // an atom number beyond 32 bits
        {rulesOnly("1 4294967296 0 0"),
         "error: Error during parsing.\nline 1: atom out of range\n"},
        // cut short: the next number is read as an atom
        {rulesOnly("2 4 2 0 1 2"),
         "error: Error during parsing.\nline 2: atom expected, found 0\n"},
        {rulesOnly("5 4 1 1 0 2 3000000000"),
         "error: Error during parsing.\nline 1: weight out of range\n"},
        {rulesOnly("5 4 1 2 0 2 3 2000000000 2000000000"),
         "error: Error during parsing.\nline 1: sum of the weights out of range\n"},
        {rulesOnly("6 1 1 0 2 1"),
         "error: Error during parsing.\nline 1: 0 expected\n"},
        {rulesOnly("6 0 2 0 2 3 1"),
         "error: Error during parsing.\nline 4: atom expected\n"},
        {rulesOnly("6 0 1 0 2 3000000000"),
         "error: Error during parsing.\nline 1: weight out of range\n"},
        // cut short or going on after the number of models
        {"1 1 0 0\n",
         "error: Error during parsing.\nline 2: rule type expected, found the end of the input\n"},
        {"1 2 0 0\n1 1 1 1 1\n0\n2 a\n0\nB+\n",
         "error: Error during parsing.\nline 7: atom expected, found the end of the input\n"},
        {"0\n0\nB+\n0\nB-\n1\n0\n1\nx",
         "error: Error during parsing.\nline 9: invalid extra input after the number of models\n"},
        {"0\n0\nB+\n0\nB-\n1\n0\n1 1",
         "error: Error during parsing.\nline 8: invalid extra input after the number of models\n"},
        {"0\n0\nX+\n0\nB-\n1\n0\n1\n",
         "error: Error during parsing.\nline 3: compute statement B+ expected\n"},
        // control characters in a name
        {std::string("0\n2 a\0b\n0\nB+\n0\nB-\n1\n0\n1\n", 20),
         "error: Error during parsing.\nline 2: a name must not contain control characters\n"},
        {"0\n2 a\tb\n0\nB+\n0\nB-\n1\n0\n1\n",
         "error: Error during parsing.\nline 2: a name must not contain control characters\n"},
        {"0\n2 a\x7f\n0\nB+\n0\nB-\n1\n0\n1\n",
         "error: Error during parsing.\nline 2: a name must not contain control characters\n"},
        // externals: a value other than 0, 1, 2; a record cut short
        {rulesOnly("91 2"),
         "error: Error during parsing.\nline 4: atom expected\n"},
        {rulesOnly("92"),
         "error: Error during parsing.\nline 2: atom expected, found 0\n"},
        {rulesOnly("91 0 1"),
         "error: Error during parsing.\nline 1: atom expected, found 0\n"},
        {"0\n2 a\n",
         "error: Error during parsing.\nline 3: atom expected, found the end of the input\n"},
        {"0\n0\nB+\n0\n",
         "error: Error during parsing.\nline 5: B- expected\n"},
        {"0\n0\nB",
         "error: Error during parsing.\nline 3: compute statement B+ expected\n"},
        {"0\n0\nB+\n0\nB-\n-1\n0\n1\n",
         "error: Error during parsing.\nline 6: atom out of range\n"},
        // the line after the parse error names the format the input looks like, if another one
        {"0 2 0\n-2\n0\n1  a\n-4\n2\n",
         "error: Error during parsing.\nline 2: atom out of range\n"
         "The input looks like the native numeric format: read it with 'vesk' without '--gringo'.\n"},
        {"a :- not b.\n",
         "error: Error during parsing.\nline 1: rule type expected\n"
         "The input looks like a program that is not ground: ground it with gringo first, as in 'gringo "
         "prog.lp | vesk'.\n"},
};

}  // namespace

TEST(GringoFormat, Transcripts) {
    for (const Case& c : CASES) EXPECT_EQ(transcript<GringoNumericFormat>(c.input), c.transcript) << c.input;
}
