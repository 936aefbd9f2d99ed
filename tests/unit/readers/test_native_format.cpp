/*
 * Pins down what VeskNumericFormat makes of numeric ground programs by comparing the calls it
 * issues on a builder with expected text. Inputs are mostly a shared atom table followed by one or
 * more records, so a case states just the records it is about. The reader turns the text into
 * builder calls, RecordingBuilder keeps them in order, and the comparison covers call order,
 * arguments, grounder messages and parse errors alike. Table entries reach the builder as they are
 * read, whereas a rule with a bad literal leaves no trace of itself, so the expected text also
 * fixes how far a failed parse gets.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "input/VeskNumericFormat.h"
#include "tests/unit/readers/RecordingBuilder.h"

namespace {

const char* const TABLE3 = "0 2 0\n-2\n0\n1  a\n2  b\n3  c\n-4\n4\n";

// The records after a table of the atoms a, b, c.
std::string withTable(const std::string& records) { return TABLE3 + records; }

// A table of the set atoms a, #b (hidden), c, the aggregate atom 4 and the double-guard atom 5.
const std::string AGGREGATES = "0 2 0\n-5\n0 0\n1 1  a\n2 1  #b\n3 1  c\n4 2  ignored\n5 3  ignored\n-4\n6\n";

// Filled by position in CASES, so the order of the two fields is part of the table's layout: input
// first, expected text second. There is no field saying whether the parse should succeed, because
// the text itself tells: a finished parse has an endProgram line, and a failed one has an "error:"
// line instead. A case has no name either; its input serves to identify it when it fails.
struct Case {
    // Owns its text because many inputs are joined at run time from a table and some records. A
    // rule record gives the total number of literals, the number of head atoms, the heads negated,
    // then the body. In "1 4 2 -1 -2 -1 3" there are 4 literals and 2 heads, -1 and -2, leaving
    // the body -1 3. Since not a is in the body, head a is dropped, and the builder sees
    // startVeskRule 3 1: three literals, one of them a head. The last record may lack a newline,
    // which several cases use to test the end of the input.
    std::string input;
    const char* transcript;  // see transcript() in RecordingBuilder.h
};

const Case CASES[] = {
        // records after an atom table
        // a | b :- not c.  :- a, b.  a weak constraint on a, c false
        {withTable("1 3 2 -1 -2 -3\n1 2 0 1 2\n15 2 1 1 1\n4 1 3\n"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nstartVeskRule 3 2\naddHeadAtom 1\n"
         "addHeadAtom 2\naddBodyLiteral 3 0\nendVeskRule\nstartVeskRule 2 0\naddBodyLiteralInConstraint 1 1\n"
         "addBodyLiteralInConstraint 2 1\nendVeskRule\naddAuxAtomForWeakConstraint -> 4\n"
         "startWeakConstraint 2 2 1\naddAuxAtomInWeakConstraint 4\naddLiteralInWeakConstraint 1 1\n"
         "endWeakConstraint\naddFalseAtom 3\nendProgram\n"},
        // no records
        {"0 2 0",
         "startProgram\nendProgram\n"},
        // rules: repeats and contradictions
        // a :- a. and a :- b, not b. never reach the builder
        {withTable("1 2 1 -1 1"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nendProgram\n"},
        {withTable("1 3 1 -1 2 -2"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nendProgram\n"},
        // a :- not a, b. : the body literal not a is no repeat of the head atom a
        {withTable("1 3 1 -1 -1 2"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nstartVeskRule 2 0\n"
         "addBodyLiteralInConstraint 1 0\naddBodyLiteralInConstraint 2 1\nendVeskRule\nendProgram\n"},
        // a | a :- b. keeps one head atom
        {withTable("1 3 2 -1 -1 2"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nstartVeskRule 2 1\naddHeadAtom 1\n"
         "addBodyLiteral 2 1\nendVeskRule\nendProgram\n"},
        // a :- not a. loses its head and keeps the body literal
        {withTable("1 2 1 -1 -1"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nstartVeskRule 1 0\n"
         "addBodyLiteralInConstraint 1 0\nendVeskRule\nendProgram\n"},
        // a | b :- not a, c.
        {withTable("1 4 2 -1 -2 -1 3"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nstartVeskRule 3 1\naddHeadAtom 2\n"
         "addBodyLiteral 1 0\naddBodyLiteral 3 1\nendVeskRule\nendProgram\n"},
        // repeated body literal
        {withTable("1 3 0 2 2 3"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nstartVeskRule 2 0\n"
         "addBodyLiteralInConstraint 2 1\naddBodyLiteralInConstraint 3 1\nendVeskRule\nendProgram\n"},
        // facts and one-literal rules are passed on
        {withTable("1 1 1 -2"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nstartVeskRule 1 1\naddHeadAtom 2\n"
         "endVeskRule\nendProgram\n"},
        // facts, atoms true without support, false atoms and the query
        {withTable("2 2 1 2\n3 1 3\n4 1 2\n-6 1\n"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\naddTrueSupportedAtom 1\n"
         "addTrueSupportedAtom 2\naddTrueUnsupportedAtom 3\naddFalseAtom 2\nsetQueryType 1\nendProgram\n"},
        // weak constraints
        // a literal and its negation: never violated, no auxiliary atom, but its level stays
        {withTable("15 1 -4 2 3 -3\n"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\naddWeakConstraintLevel -4\n"
         "endProgram\n"},
        {withTable("15 4 2 3 -1 2 -1\n15 1 1 0\n"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\naddAuxAtomForWeakConstraint -> 4\n"
         "startWeakConstraint 3 4 2\naddAuxAtomInWeakConstraint 4\naddLiteralInWeakConstraint 1 0\n"
         "addLiteralInWeakConstraint 2 1\nendWeakConstraint\naddAuxAtomForWeakConstraint -> 5\n"
         "startWeakConstraint 1 1 1\naddAuxAtomInWeakConstraint 5\nendWeakConstraint\nendProgram\n"},
        // negative weights and weights whose level sums pass 32 bits go to the builder as written
        {withTable("15 -1 1 1 1\n15 -2147483648 2 1 -2\n15 2147483647 2 1 3\n15 2147483647 2 1 2\n"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\naddAuxAtomForWeakConstraint -> 4\n"
         "startWeakConstraint 2 -1 1\naddAuxAtomInWeakConstraint 4\naddLiteralInWeakConstraint 1 1\n"
         "endWeakConstraint\naddAuxAtomForWeakConstraint -> 5\nstartWeakConstraint 2 -2147483648 2\n"
         "addAuxAtomInWeakConstraint 5\naddLiteralInWeakConstraint 2 0\nendWeakConstraint\n"
         "addAuxAtomForWeakConstraint -> 6\nstartWeakConstraint 2 2147483647 2\n"
         "addAuxAtomInWeakConstraint 6\naddLiteralInWeakConstraint 3 1\nendWeakConstraint\n"
         "addAuxAtomForWeakConstraint -> 7\nstartWeakConstraint 2 2147483647 2\n"
         "addAuxAtomInWeakConstraint 7\naddLiteralInWeakConstraint 2 1\nendWeakConstraint\nendProgram\n"},
        // aggregates: the kinds of atom come from the table
        {AGGREGATES + "10 4 2 3 2 1 3\n10 5 1 2 1 2\n",
         "startProgram\naddAtom 0\naddAtomInAnAggregateSet 1 a\naddAtomInAnAggregateSet 2\n"
         "addAtomInAnAggregateSet 3 c\naddAggregateAtomGreater 4\naddAggregateAtomDoubleGuards 5\n"
         "startAggregateCount 4 2 3 2\naddAtomInTheAggregate 1 1 0\naddAtomInTheAggregate 3 1 1\n"
         "endAggregateCount\nstartAggregateCount 5 1 2 1\naddAtomInTheAggregate 2 1 0\nendAggregateCount\n"
         "endProgram\n"},
        // sums are sorted by absolute weight; the id 4 that the table leaves out gets no atom (the
        // aggregate atom 5 is atom 4)
        {"0 2 0\n-5\n0 0\n1 1  a\n2 1  b\n3 1  c\n5 2\n-4\n6\n11 5 2 10 3 1 4 2 -1 3 2\n",
         "startProgram\naddAtom 0\naddAtomInAnAggregateSet 1 a\naddAtomInAnAggregateSet 2 b\n"
         "addAtomInAnAggregateSet 3 c\naddAggregateAtomGreater 4\nstartAggregateSum 4 2 10 3\n"
         "addAtomInTheAggregate 2 -1 0\naddAtomInTheAggregate 3 2 1\naddAtomInTheAggregate 1 4 2\n"
         "endAggregateSum\nendProgram\n"},
        {"0 2 0\n-5\n0 0\n1 1  a\n2 1  b\n3 1  c\n5 2\n-4\n6\n11 5 1 9 4 1 -5 2 3 3 -3 1 3\n",
         "startProgram\naddAtom 0\naddAtomInAnAggregateSet 1 a\naddAtomInAnAggregateSet 2 b\n"
         "addAtomInAnAggregateSet 3 c\naddAggregateAtomGreater 4\nstartAggregateSum 4 1 9 4\n"
         "addAtomInTheAggregate 2 3 0\naddAtomInTheAggregate 3 -3 1\naddAtomInTheAggregate 1 3 2\n"
         "addAtomInTheAggregate 1 -5 3\nendAggregateSum\nendProgram\n"},
        // ids may leave gaps of any size: the atoms are numbered densely, and an id that the table
        // leaves out is a nameless atom from its first use on; comments
        {"0 2 0\n-2\n0\n-1 a note\n3  c\n-4\n6\n-1 another one\n",
         "startProgram\naddAtom 0\nreadComment  a note\naddAtom 1 c\nreadComment  another one\nendProgram\n"},
        {"0 2 0\n-2\n0\n3  c\n-4\n6\n1 2 1 -3 5\n2 1 4\n",
         "startProgram\naddAtom 0\naddAtom 1 c\naddAtom 2\nstartVeskRule 2 1\naddHeadAtom 1\n"
         "addBodyLiteral 2 1\nendVeskRule\naddAtom 3\naddTrueSupportedAtom 3\nendProgram\n"},
        {"0 2 0\n-2\n0\n1000000000  a\n-4\n2147483647\n1 2 1 -1000000000 -2147483646\n",
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2\nstartVeskRule 2 1\naddHeadAtom 1\n"
         "addBodyLiteral 2 0\nendVeskRule\nendProgram\n"},
        // a short rest of line gives an empty name; CR line ends are not part of names
        {"0 2 0\n-2\n0\n1 \n2  b\r\n-4\n3\n",
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2 b\nendProgram\n"},
        // names may hold blanks
        {"0 2 0\n-2\n0\n1  p(\"a b\")\n-4\n2\n",
         "startProgram\naddAtom 0\naddAtom 1 p(\"a b\")\nendProgram\n"},
        // messages of the grounder, also when a parse error follows
        {"0 2 0\n-3 0 0\n-3 0 1\n-3 0 7\n-3 1 1 0\n-3 9\n",
         "startProgram\nstartMessageFromGrounding 0\nsetErrorFromGrounding 0\nendMessageFromGrounding\n"
         "startMessageFromGrounding 0\nsetErrorFromGrounding 1\nendMessageFromGrounding\n"
         "startMessageFromGrounding 0\nsetErrorFromGrounding 7\nendMessageFromGrounding\n"
         "startMessageFromGrounding 1\nsetMessageFromGrounding 1 0\nendMessageFromGrounding\n"
         "startMessageFromGrounding 9\nendMessageFromGrounding\nendProgram\n"
         "message: Non-ground queries are not supported.\nmessage: Error during parsing.\n"},
        {"0 2 0\n-3 0 0\n99\n",
         "startProgram\nstartMessageFromGrounding 0\nsetErrorFromGrounding 0\nendMessageFromGrounding\n"
         "message: Non-ground queries are not supported.\nerror: Error during parsing.\n"
         "line 3: unknown record code 99\n"},
        // headers
        {"0 1 0",
         "startProgram\nerror: This version is no longer supported.\n"},
        {"0 1 1",
         "startProgram\nerror: This version is no longer supported.\n"},
        {"0 2 1",
         "startProgram\nerror: Error during parsing.\nline 1: version 2.1 is not known\n"},
        {"0 3 0",
         "startProgram\nerror: Error during parsing.\nline 1: version 3.0 is not known\n"},
        {"0 1 2",
         "startProgram\nerror: Error during parsing.\nline 1: version 1.2 is not known\n"},
        {"1 2 0",
         "startProgram\nerror: Error during parsing.\nline 1: version header 0 2 0 expected\n"
         "The input looks like the smodels format of 'gringo -o smodels': read it with 'vesk --gringo'.\n"},
        {"",
         "startProgram\nerror: Error during parsing.\nline 1: version header 0 2 0 expected\n"},
        {"0 2",
         "startProgram\nerror: Error during parsing.\n"
         "line 1: version header 0 2 0 expected, found the end of the input\n"},
        {"x",
         "startProgram\nerror: Error during parsing.\nline 1: version header 0 2 0 expected\n"
         "The input looks like a program that is not ground: ground it with gringo first, as in 'gringo "
         "prog.lp | vesk'.\n"},
        // malformed records
        {withTable("5"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: unknown record code 5\n"},
        {withTable("0"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: unknown record code 0\n"},
        {withTable("-4 3"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: unknown record code -4\n"},
        {withTable("12"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: unknown record code 12\n"},
        {withTable("x"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: record code expected\n"},
        {withTable("16 1"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: unknown record code 16\n"},
        // more head atoms than literals
        {withTable("1 1 2 -1 -2"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: more head atoms than literals\n"},
        // cut short
        {withTable("1 3 1 -1 2"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: literal expected, found the end of the input\n"},
        // count the input cannot hold
        {withTable("1 4000000000 0 1"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: the input ends before the 4000000000 items announced\n"},
        {withTable("2 3000000000 1"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: the input ends before the 3000000000 items announced\n"},
        // atom out of range
        {withTable("1 2 1 -4 1"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: atom 4 is not in the atom table\n"},
        // number out of range
        {withTable("1 2 1 -1 -99999999999"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: literal out of range\n"},
        // head entry not negated
        {withTable("1 2 1 1 2"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: negated head atom expected\n"},
        // the placeholder in a rule
        {withTable("1 2 1 -1 0"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: literal expected\n"},
        // negative count
        {withTable("1 2 -1 -1 2"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: number of head atoms out of range\n"},
        {withTable("4 1 0"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: atom 0 is not in the atom table\n"},
        {withTable("4 1 4"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: atom 4 is not in the atom table\n"},
        {withTable("2 1 1x"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: atom expected\n"},
        {withTable("-6"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: query type expected, found the end of the input\n"},
        {withTable("-3 1 1"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nstartMessageFromGrounding 1\n"
         "error: Error during parsing.\nline 9: query answer expected, found the end of the input\n"},
        {withTable("15 1 1 1"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: literal expected, found the end of the input\n"},
        {withTable("15 -1 1 1"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: literal expected, found the end of the input\n"},
        // weight out of range
        {withTable("15 2147483648 1 1 1"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: weight out of range\n"},
        // out of order
        {"0 2 0\n-2\n0\n2  b\n1  a\n-4\n3\n",
         "startProgram\naddAtom 0\naddAtom 1 b\nerror: Error during parsing.\n"
         "line 5: atom ids of the table must increase\n"},
        // repeated id
        {"0 2 0\n-2\n0\n1  a\n1  a\n-4\n2\n",
         "startProgram\naddAtom 0\naddAtom 1 a\nerror: Error during parsing.\n"
         "line 5: atom ids of the table must increase\n"},
        // no placeholder
        {"0 2 0\n-2\n3  c\n-4\n4\n",
         "startProgram\nerror: Error during parsing.\nline 3: the atom table must begin with atom 0\n"},
        {"0 2 0\n-2\n-4\n4\n",
         "startProgram\nerror: Error during parsing.\nline 4: the atom table must begin with atom 0\n"},
        // fewer atoms than the table
        {"0 2 0\n-2\n0\n1  a\n2  b\n-4\n1\n",
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\nerror: Error during parsing.\n"
         "line 7: number of atoms smaller than the atom table\n"},
        // cut short
        {"0 2 0\n-2\n0\n-4\n",
         "startProgram\naddAtom 0\nerror: Error during parsing.\n"
         "line 5: number of atoms expected, found the end of the input\n"},
        // negative id
        {"0 2 0\n-2\n0\n-7\n",
         "startProgram\naddAtom 0\nerror: Error during parsing.\n"
         "line 4: atom ids of the table must increase\n"},
        // an id beyond the number of atoms
        {"0 2 0\n-2\n0\n-4\n1\n1 1 1 -1\n",
         "startProgram\naddAtom 0\nerror: Error during parsing.\nline 6: atom 1 is not in the atom table\n"},
        // a number of atoms beyond 31 bits
        {"0 2 0\n-2\n0\n-4\n2147483648\n",
         "startProgram\naddAtom 0\nerror: Error during parsing.\nline 5: number of atoms out of range\n"},
        // a second table must continue the ids
        {"0 2 0\n-2\n0\n1  a\n-4\n2\n-2\n0\n-4\n1\n",
         "startProgram\naddAtom 0\naddAtom 1 a\nerror: Error during parsing.\n"
         "line 8: atom ids of the table must increase\n"},
        // unknown entry type
        {"0 2 0\n-5\n0 0\n1 7  a\n-4\n2\n",
         "startProgram\naddAtom 0\nerror: Error during parsing.\nline 4: atom type 0 to 3 expected\n"},
        // weak constraint before any atom
        {"0 2 0\n15 1 1 0\n",
         "startProgram\nerror: Error during parsing.\nline 2: a weak constraint before the atom table\n"},
        // aggregate on an atom that is no aggregate atom
        {AGGREGATES + "10 1 1 1 1 2",
         "startProgram\naddAtom 0\naddAtomInAnAggregateSet 1 a\naddAtomInAnAggregateSet 2\n"
         "addAtomInAnAggregateSet 3 c\naddAggregateAtomGreater 4\naddAggregateAtomDoubleGuards 5\n"
         "error: Error during parsing.\nline 11: atom 1 is no aggregate atom\n"},
        // element that is no atom of an aggregate set
        {AGGREGATES + "10 4 1 1 1 4",
         "startProgram\naddAtom 0\naddAtomInAnAggregateSet 1 a\naddAtomInAnAggregateSet 2\n"
         "addAtomInAnAggregateSet 3 c\naddAggregateAtomGreater 4\naddAggregateAtomDoubleGuards 5\n"
         "error: Error during parsing.\nline 11: atom 4 is in no aggregate set\n"},
        // empty set
        {AGGREGATES + "10 4 1 1 0",
         "startProgram\naddAtom 0\naddAtomInAnAggregateSet 1 a\naddAtomInAnAggregateSet 2\n"
         "addAtomInAnAggregateSet 3 c\naddAggregateAtomGreater 4\naddAggregateAtomDoubleGuards 5\n"
         "error: Error during parsing.\nline 11: an aggregate needs at least one literal\n"},
        // two aggregates on one atom
        {AGGREGATES + "10 4 1 1 1 1\n10 4 1 1 1 2",
         "startProgram\naddAtom 0\naddAtomInAnAggregateSet 1 a\naddAtomInAnAggregateSet 2\n"
         "addAtomInAnAggregateSet 3 c\naddAggregateAtomGreater 4\naddAggregateAtomDoubleGuards 5\n"
         "startAggregateCount 4 1 1 1\naddAtomInTheAggregate 1 1 0\nendAggregateCount\n"
         "error: Error during parsing.\nline 12: atom 4 has an aggregate already\n"},
        // atom 5 has no aggregate
        {AGGREGATES + "10 4 1 1 1 1",
         "startProgram\naddAtom 0\naddAtomInAnAggregateSet 1 a\naddAtomInAnAggregateSet 2\n"
         "addAtomInAnAggregateSet 3 c\naddAggregateAtomGreater 4\naddAggregateAtomDoubleGuards 5\n"
         "startAggregateCount 4 1 1 1\naddAtomInTheAggregate 1 1 0\nendAggregateCount\n"
         "error: Error during parsing.\nline 11: aggregate atom 5 has no aggregate\n"},
        {AGGREGATES + "10 5 1 1 1 1\n11 4 1 1 1 1 -2147483648",
         "startProgram\naddAtom 0\naddAtomInAnAggregateSet 1 a\naddAtomInAnAggregateSet 2\n"
         "addAtomInAnAggregateSet 3 c\naddAggregateAtomGreater 4\naddAggregateAtomDoubleGuards 5\n"
         "startAggregateCount 5 1 1 1\naddAtomInTheAggregate 1 1 0\nendAggregateCount\n"
         "error: Error during parsing.\nline 12: weight out of range\n"},
        // weights overflow
        {AGGREGATES + "10 5 1 1 1 1\n11 4 1 1 2 1 2000000000 2 2000000000",
         "startProgram\naddAtom 0\naddAtomInAnAggregateSet 1 a\naddAtomInAnAggregateSet 2\n"
         "addAtomInAnAggregateSet 3 c\naddAggregateAtomGreater 4\naddAggregateAtomDoubleGuards 5\n"
         "startAggregateCount 5 1 1 1\naddAtomInTheAggregate 1 1 0\nendAggregateCount\n"
         "error: Error during parsing.\nline 12: sum of the weights out of range\n"},
        {AGGREGATES + "10 5 1 1 1 1\n11 4 1 1 1 -1 1",
         "startProgram\naddAtom 0\naddAtomInAnAggregateSet 1 a\naddAtomInAnAggregateSet 2\n"
         "addAtomInAnAggregateSet 3 c\naddAggregateAtomGreater 4\naddAggregateAtomDoubleGuards 5\n"
         "startAggregateCount 5 1 1 1\naddAtomInTheAggregate 1 1 0\nendAggregateCount\n"
         "error: Error during parsing.\nline 12: atom out of range\n"},
        // cut short
        {AGGREGATES + "10 5 1 1 1 1\n11 4 1 1 2 1 1",
         "startProgram\naddAtom 0\naddAtomInAnAggregateSet 1 a\naddAtomInAnAggregateSet 2\n"
         "addAtomInAnAggregateSet 3 c\naddAggregateAtomGreater 4\naddAggregateAtomDoubleGuards 5\n"
         "startAggregateCount 5 1 1 1\naddAtomInTheAggregate 1 1 0\nendAggregateCount\n"
         "error: Error during parsing.\nline 12: atom expected, found the end of the input\n"},
        // parse errors say where and what
        {"0 2 1\n",
         "startProgram\nerror: Error during parsing.\nline 1: version 2.1 is not known\n"},
        {"0 2 0\n-2\n0\n1  a\n-4\n2\n\n99\n",
         "startProgram\naddAtom 0\naddAtom 1 a\nerror: Error during parsing.\n"
         "line 8: unknown record code 99\n"},
        {"0 2 0\n-2\n0\n1  a\n-4\n2\n1 2 1 -1",
         "startProgram\naddAtom 0\naddAtom 1 a\nerror: Error during parsing.\n"
         "line 7: literal expected, found the end of the input\n"},
        {"0 2 0\n-2\n0\n1  a\n-4\n2\n1 2 1 -1 -2147483649",
         "startProgram\naddAtom 0\naddAtom 1 a\nerror: Error during parsing.\nline 7: literal out of range\n"},
        {"0 2 0\n-2\n0\n1  a\n-4\n2\n1 2 1 -1 2x",
         "startProgram\naddAtom 0\naddAtom 1 a\nerror: Error during parsing.\nline 7: literal expected\n"},
        {"0 2 0\n-2\n0\n1  a\n-4\n2\n1 2 1\n-1 5",
         "startProgram\naddAtom 0\naddAtom 1 a\nerror: Error during parsing.\n"
         "line 8: atom 5 is not in the atom table\n"},
        {"0 2 0\n-2\n0\n1  a\n-4\n2\n1 2 1 1 1",
         "startProgram\naddAtom 0\naddAtom 1 a\nerror: Error during parsing.\n"
         "line 7: negated head atom expected\n"},
        {"0 2 0\n-2\n0\n2  b\n1  a\n",
         "startProgram\naddAtom 0\naddAtom 1 b\nerror: Error during parsing.\n"
         "line 5: atom ids of the table must increase\n"},
        // the line after the parse error names the format the input looks like, if another one; a
        // native input with an error gets no hint
        {"1 2 1 1 3\n0\n2 a\n0\nB+\n0\nB-\n1\n0\n1\n",
         "startProgram\nerror: Error during parsing.\nline 1: version header 0 2 0 expected\n"
         "The input looks like the smodels format of 'gringo -o smodels': read it with 'vesk --gringo'.\n"},
        {"0\n2 a\n0\nB+\n0\nB-\n1\n0\n1\n",
         "startProgram\nerror: Error during parsing.\nline 2: version header 0 2 0 expected\n"
         "The input looks like the smodels format of 'gringo -o smodels': read it with 'vesk --gringo'.\n"},
        {"#const n = 3.\n",
         "startProgram\nerror: Error during parsing.\nline 1: version header 0 2 0 expected\n"
         "The input looks like a program that is not ground: ground it with gringo first, as in 'gringo "
         "prog.lp | vesk'.\n"},
        {"a :- b.\n",
         "startProgram\nerror: Error during parsing.\nline 1: version header 0 2 0 expected\n"
         "The input looks like a program that is not ground: ground it with gringo first, as in 'gringo "
         "prog.lp | vesk'.\n"},
        {withTable("99"),
         "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\nerror: Error during parsing.\n"
         "line 9: unknown record code 99\n"},
};

}  // namespace

// EXPECT_EQ does not stop the test, so one mismatch leaves the remaining cases running and a
// single run lists each broken one. The input is streamed into the failure report because all
// cases share this test and would otherwise be hard to tell apart. The whole text is compared, so
// an extra, missing or reordered call fails just as a wrong argument does. A change in the wording
// of an error message or in the order of builder calls therefore has to be carried into the table
// above.
TEST(NativeFormat, Transcripts) {
    for (const Case& c : CASES) EXPECT_EQ(transcript<VeskNumericFormat>(c.input), c.transcript) << c.input;
}

// Drives the reader by hand through parse() on a stream, with a builder the test owns, so that the
// recorded calls can be looked at one by one as well as joined. The two checks complement each
// other: the first ties the result to what transcript() gives for the same text, and the second
// compares one call with a literal. Agreement alone would also hold if both sides were wrong in
// the same way, which the literal rules out for the rule's opening call.
TEST(NativeFormat, ReadsFromStream) {
    // Declared before the reader, which is handed its address. Locals are destroyed in reverse
    // order, so the builder outlives the reader, and it is still there for the checks after
    // parsing. Swapping the two declarations would not compile, as the reader's constructor
    // argument names the builder.
    RecordingBuilder builder;
    // Results come back as calls on the builder and not as a return value, which is why the checks
    // below look at the builder and never at the reader.
    VeskNumericFormat reader(&builder);
    // The record reads as two literals, one of them a head: -1 is the head atom a, written
    // negated, and 2 is the positive body literal b, so the rule is a :- b. It is chosen to pass
    // through unchanged. A rule with its head atom also in its positive body, such as "1 2 1 -1
    // 1", would be dropped without any rule call, and there would be nothing to look for at the
    // index checked below.
    std::istringstream in(withTable("1 2 1 -1 2\n"));
    // Reads the header, the table and the rule in a single call. The table has to come before the
    // rule in the stream, because atom ids in records are looked up among those it announced; the
    // rule's atoms 1 and 2 lie within the four it allows.
    reader.parse(in);
    // The program is built again from the same pieces because the stream has been consumed by now
    // and transcript() takes text. The record must stay the same as the one given to the stream,
    // or the two sides describe different programs. joined() gives the recorded calls in the same
    // one-line-per-call form that the expected texts use.
    EXPECT_EQ(builder.joined(), transcript<VeskNumericFormat>(withTable("1 2 1 -1 2\n")));
    // Index 5 follows from the table: startProgram is call 0, the placeholder's addAtom 0 is call
    // 1, and a, b and c are calls 2 to 4, so the rule opens at 5. One more atom in TABLE3 would
    // move it to 6. The arguments 2 1 are the number of literals, head included, and the number of
    // head atoms. A single entry holds the call without the line end that the joined text has.
    EXPECT_EQ(builder.calls[5], "startVeskRule 2 1");
}
