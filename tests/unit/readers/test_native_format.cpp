#include <gtest/gtest.h>

#include <string>

#include "input/VeskNumericFormat.h"
#include "tests/unit/readers/RecordingBuilder.h"

namespace {

std::string readNative(const std::string& text) { return transcript<VeskNumericFormat>(text); }

std::string nativeError(const std::string& text) { return parseError<VeskNumericFormat>(text); }

const char* const TABLE3 = "0 2 0\n-2\n0\n1  a\n2  b\n3  c\n-4\n4\n";

std::string withTable(const std::string& records) { return TABLE3 + records; }

const char* const PARSE_ERROR = "Error during parsing.\n";

}  // namespace

TEST(NativeFormat, WorkedExample) {
    std::string calls = readNative(withTable("1 3 2 -1 -2 -3\n1 2 0 1 2\n15 2 1 1 1\n4 1 3\n"));
    EXPECT_EQ(calls,
              "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\n"
              "startVeskRule 3 2\naddHeadAtom 1\naddHeadAtom 2\naddBodyLiteral 3 0\nendVeskRule\n"
              "startVeskRule 2 0\naddBodyLiteralInConstraint 1 1\naddBodyLiteralInConstraint 2 1\nendVeskRule\n"
              "addAuxAtomForWeakConstraint -> 4\nstartWeakConstraint 2 2 1\naddAuxAtomInWeakConstraint 4\n"
              "addLiteralInWeakConstraint 1 1\nendWeakConstraint\n"
              "addFalseAtom 3\nendProgram\n");
}

TEST(NativeFormat, EmptyRecordStream) { EXPECT_EQ(readNative("0 2 0"), "startProgram\nendProgram\n"); }

TEST(NativeFormat, HeaderErrors) {
    EXPECT_EQ(nativeError("0 1 0"), "This version is no longer supported.\n");
    EXPECT_EQ(nativeError("0 1 1"), "This version is no longer supported.\n");
    for (const char* header : {"0 2 1", "0 3 0", "0 1 2", "1 2 0", "", "0 2", "x"})
        EXPECT_EQ(nativeError(header).rfind(PARSE_ERROR, 0), 0u) << header;
}

TEST(NativeFormat, RuleSimplification) {
    struct Case {
        const char* record;
        const char* calls;
    } cases[] = {
        // a :- a. and a :- b, not b. never reach the builder
        {"1 2 1 -1 1", ""},
        {"1 3 1 -1 2 -2", ""},
        // a :- not a, b. : the body literal not a is no repeat of the head atom a
        {"1 3 1 -1 -1 2",
         "startVeskRule 2 0\naddBodyLiteralInConstraint 1 0\naddBodyLiteralInConstraint 2 1\nendVeskRule\n"},
        // a | a :- b. keeps one head atom
        {"1 3 2 -1 -1 2", "startVeskRule 2 1\naddHeadAtom 1\naddBodyLiteral 2 1\nendVeskRule\n"},
        // a :- not a. loses its head and keeps the body literal
        {"1 2 1 -1 -1", "startVeskRule 1 0\naddBodyLiteralInConstraint 1 0\nendVeskRule\n"},
        // a | b :- not a, c.
        {"1 4 2 -1 -2 -1 3",
         "startVeskRule 3 1\naddHeadAtom 2\naddBodyLiteral 1 0\naddBodyLiteral 3 1\nendVeskRule\n"},
        // repeated body literal
        {"1 3 0 2 2 3",
         "startVeskRule 2 0\naddBodyLiteralInConstraint 2 1\naddBodyLiteralInConstraint 3 1\nendVeskRule\n"},
        // facts and one-literal rules are passed on
        {"1 1 1 -2", "startVeskRule 1 1\naddHeadAtom 2\nendVeskRule\n"},
    };
    std::string prefix = readNative(TABLE3);
    prefix.resize(prefix.size() - std::string("endProgram\n").size());
    for (const Case& c : cases)
        EXPECT_EQ(readNative(withTable(c.record)), prefix + c.calls + "endProgram\n") << c.record;
}

TEST(NativeFormat, FixedAtomsAndQuery) {
    std::string calls = readNative(withTable("2 2 1 2\n3 1 3\n4 1 2\n-6 1\n"));
    EXPECT_NE(calls.find("addTrueSupportedAtom 1\naddTrueSupportedAtom 2\naddTrueUnsupportedAtom 3\n"
                         "addFalseAtom 2\nsetQueryType 1\nendProgram\n"),
              std::string::npos)
        << calls;
}

TEST(NativeFormat, WeakConstraints) {
    // a literal and its negation: never violated, no auxiliary atom, but its level stays
    std::string dropped = readNative(withTable("15 1 -4 2 3 -3\n"));
    EXPECT_EQ(dropped.find("startWeakConstraint"), std::string::npos);
    EXPECT_EQ(dropped.find("addAux"), std::string::npos);
    EXPECT_NE(dropped.find("addWeakConstraintLevel -4\n"), std::string::npos) << dropped;
    std::string calls = readNative(withTable("15 4 2 3 -1 2 -1\n15 1 1 0\n"));
    EXPECT_NE(calls.find("addAuxAtomForWeakConstraint -> 4\nstartWeakConstraint 3 4 2\naddAuxAtomInWeakConstraint 4\n"
                         "addLiteralInWeakConstraint 1 0\naddLiteralInWeakConstraint 2 1\nendWeakConstraint\n"
                         "addAuxAtomForWeakConstraint -> 5\nstartWeakConstraint 1 1 1\naddAuxAtomInWeakConstraint 5\n"
                         "endWeakConstraint\n"),
              std::string::npos)
        << calls;
    // negative weights and weights whose level sums pass 32 bits go to the builder as written
    calls = readNative(withTable("15 -1 1 1 1\n15 -2147483648 2 1 -2\n15 2147483647 2 1 3\n15 2147483647 2 1 2\n"));
    EXPECT_NE(calls.find("startWeakConstraint 2 -1 1\naddAuxAtomInWeakConstraint 4\naddLiteralInWeakConstraint 1 1\n"
                         "endWeakConstraint\naddAuxAtomForWeakConstraint -> 5\nstartWeakConstraint 2 -2147483648 2\n"
                         "addAuxAtomInWeakConstraint 5\naddLiteralInWeakConstraint 2 0\nendWeakConstraint\n"
                         "addAuxAtomForWeakConstraint -> 6\nstartWeakConstraint 2 2147483647 2\n"),
              std::string::npos)
        << calls;
    EXPECT_NE(calls.find("startWeakConstraint 2 2147483647 2\naddAuxAtomInWeakConstraint 7\n"), std::string::npos) << calls;
}

const char* const AGGREGATE_TABLE = "0 2 0\n-5\n0 0\n1 1  a\n2 1  #b\n3 1  c\n4 2  ignored\n5 3  ignored\n-4\n6\n";

TEST(NativeFormat, AtomTableWithAggregates) {
    std::string calls = readNative(std::string(AGGREGATE_TABLE) + "10 4 2 3 2 1 3\n10 5 1 2 1 2\n");
    EXPECT_EQ(calls,
              "startProgram\naddAtom 0\naddAtomInAnAggregateSet 1 a\naddAtomInAnAggregateSet 2\naddAtomInAnAggregateSet 3 c\n"
              "addAggregateAtomGreater 4\naddAggregateAtomDoubleGuards 5\n"
              "startAggregateCount 4 2 3 2\naddAtomInTheAggregate 1 1 0\naddAtomInTheAggregate 3 1 1\nendAggregateCount\n"
              "startAggregateCount 5 1 2 1\naddAtomInTheAggregate 2 1 0\nendAggregateCount\nendProgram\n");
}

TEST(NativeFormat, SumSortedByAbsoluteWeight) {
    std::string table = "0 2 0\n-5\n0 0\n1 1  a\n2 1  b\n3 1  c\n5 2\n-4\n6\n";
    std::string calls = readNative(table + "11 5 2 10 3 1 4 2 -1 3 2\n");
    // the id 4 that the table leaves out gets no atom: the aggregate atom 5 is atom 4
    EXPECT_NE(calls.find("startAggregateSum 4 2 10 3\naddAtomInTheAggregate 2 -1 0\naddAtomInTheAggregate 3 2 1\n"
                         "addAtomInTheAggregate 1 4 2\nendAggregateSum\n"),
              std::string::npos)
        << calls;
    calls = readNative(table + "11 5 1 9 4 1 -5 2 3 3 -3 1 3\n");
    EXPECT_NE(calls.find("addAtomInTheAggregate 2 3 0\naddAtomInTheAggregate 3 -3 1\naddAtomInTheAggregate 1 3 2\n"
                         "addAtomInTheAggregate 1 -5 3\n"),
              std::string::npos)
        << calls;
}

// Ids may leave gaps of any size: the atoms are numbered densely, and an id
// that the table leaves out is a nameless atom from its first use on.
TEST(NativeFormat, GapsAndComments) {
    std::string calls = readNative("0 2 0\n-2\n0\n-1 a note\n3  c\n-4\n6\n-1 another one\n");
    EXPECT_EQ(calls, "startProgram\naddAtom 0\nreadComment  a note\naddAtom 1 c\nreadComment  another one\nendProgram\n");
    calls = readNative("0 2 0\n-2\n0\n3  c\n-4\n6\n1 2 1 -3 5\n2 1 4\n");
    EXPECT_EQ(calls,
              "startProgram\naddAtom 0\naddAtom 1 c\naddAtom 2\n"
              "startVeskRule 2 1\naddHeadAtom 1\naddBodyLiteral 2 1\nendVeskRule\naddAtom 3\naddTrueSupportedAtom 3\n"
              "endProgram\n");
    calls = readNative("0 2 0\n-2\n0\n1000000000  a\n-4\n2147483647\n1 2 1 -1000000000 -2147483646\n");
    EXPECT_EQ(calls,
              "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2\n"
              "startVeskRule 2 1\naddHeadAtom 1\naddBodyLiteral 2 0\nendVeskRule\nendProgram\n");
    // a short rest of line gives an empty name; CR line ends are not part of names
    EXPECT_EQ(readNative("0 2 0\n-2\n0\n1 \n2  b\r\n-4\n3\n"), "startProgram\naddAtom 0\naddAtom 1\naddAtom 2 b\nendProgram\n");
    // names may hold blanks
    EXPECT_EQ(readNative("0 2 0\n-2\n0\n1  p(\"a b\")\n-4\n2\n"), "startProgram\naddAtom 0\naddAtom 1 p(\"a b\")\nendProgram\n");
}

TEST(NativeFormat, GrounderMessages) {
    EXPECT_EQ(readNative("0 2 0\n-3 0 0\n-3 0 1\n-3 0 7\n-3 1 1 0\n-3 9\n"),
              "startProgram\nstartMessageFromGrounding 0\nsetErrorFromGrounding 0\nendMessageFromGrounding\n"
              "startMessageFromGrounding 0\nsetErrorFromGrounding 1\nendMessageFromGrounding\n"
              "startMessageFromGrounding 0\nsetErrorFromGrounding 7\nendMessageFromGrounding\n"
              "startMessageFromGrounding 1\nsetMessageFromGrounding 1 0\nendMessageFromGrounding\n"
              "startMessageFromGrounding 9\nendMessageFromGrounding\nendProgram\n"
              "message: Non-ground queries are not supported.\nmessage: Error during parsing.\n");
    // a message read before a parse error is kept
    EXPECT_EQ(readNative("0 2 0\n-3 0 0\n99\n"),
              "startProgram\nstartMessageFromGrounding 0\nsetErrorFromGrounding 0\nendMessageFromGrounding\n"
              "message: Non-ground queries are not supported.\nerror: Error during parsing.\nline 3: unknown record code 99\n");
}

// Malformed inputs: each ends with the parse error and status 65.
TEST(NativeFormat, MalformedInputs) {
    const std::string agg = AGGREGATE_TABLE;
    const std::string inputs[] = {
        withTable("5"), withTable("0"), withTable("-4 3"), withTable("12"), withTable("x"), withTable("16 1"),
        withTable("1 1 2 -1 -2"),            // more head atoms than literals
        withTable("1 3 1 -1 2"),             // cut short
        withTable("1 4000000000 0 1"),       // count the input cannot hold
        withTable("2 3000000000 1"),
        withTable("1 2 1 -4 1"),             // atom out of range
        withTable("1 2 1 -1 -99999999999"),  // number out of range
        withTable("1 2 1 1 2"),              // head entry not negated
        withTable("1 2 1 -1 0"),             // the placeholder in a rule
        withTable("1 2 -1 -1 2"),            // negative count
        withTable("4 1 0"), withTable("4 1 4"), withTable("2 1 1x"),
        withTable("-6"), withTable("-3 1 1"), withTable("15 1 1 1"), withTable("15 -1 1 1"),
        withTable("15 2147483648 1 1 1"),  // weight out of range
        "0 2 0\n-2\n0\n2  b\n1  a\n-4\n3\n",  // out of order
        "0 2 0\n-2\n0\n1  a\n1  a\n-4\n2\n",  // repeated id
        "0 2 0\n-2\n3  c\n-4\n4\n",           // no placeholder
        "0 2 0\n-2\n-4\n4\n",                 // no placeholder
        "0 2 0\n-2\n0\n1  a\n2  b\n-4\n1\n",  // fewer atoms than the table
        "0 2 0\n-2\n0\n-4\n",                 // cut short
        "0 2 0\n-2\n0\n-7\n",                 // negative id
        "0 2 0\n-2\n0\n-4\n1\n1 1 1 -1\n",          // an id beyond the number of atoms
        "0 2 0\n-2\n0\n-4\n2147483648\n",              // a number of atoms beyond 31 bits
        "0 2 0\n-2\n0\n1  a\n-4\n2\n-2\n0\n-4\n1\n",       // a second table must continue the ids
        "0 2 0\n-5\n0 0\n1 7  a\n-4\n2\n",    // unknown entry type
        "0 2 0\n15 1 1 0\n",                  // weak constraint before any atom
        agg + "10 1 1 1 1 2",                 // aggregate on an atom that is no aggregate atom
        agg + "10 4 1 1 1 4",                 // element that is no atom of an aggregate set
        agg + "10 4 1 1 0",                   // empty set
        agg + "10 4 1 1 1 1\n10 4 1 1 1 2",   // two aggregates on one atom
        agg + "10 4 1 1 1 1",                 // atom 5 has no aggregate
        agg + "10 5 1 1 1 1\n11 4 1 1 1 1 -2147483648",
        agg + "10 5 1 1 1 1\n11 4 1 1 2 1 2000000000 2 2000000000",  // weights overflow
        agg + "10 5 1 1 1 1\n11 4 1 1 1 -1 1",
        agg + "10 5 1 1 1 1\n11 4 1 1 2 1 1",  // cut short
    };
    for (const std::string& input : inputs)
        EXPECT_EQ(nativeError(input).rfind(PARSE_ERROR, 0), 0u) << input;
}

// The line after the parse error says where and what.
TEST(NativeFormat, ErrorsSayWhere) {
    struct Case {
        std::string input;
        const char* where;
    } cases[] = {
        {"0 2 0\n-2\n0\n1  a\n-4\n2\n\n98\n", "line 8: unknown record code 98"},
        {"0 2 1\n", "line 1: version 2.1 is not known"},
        {"0 2 0\n-2\n0\n1  a\n-4\n2\n\n99\n", "line 8: unknown record code 99"},
        {"0 2 0\n-2\n0\n1  a\n-4\n2\n1 2 1 -1", "line 7: literal expected, found the end of the input"},
        {"0 2 0\n-2\n0\n1  a\n-4\n2\n1 2 1 -1 -2147483649", "line 7: literal out of range"},
        {"0 2 0\n-2\n0\n1  a\n-4\n2\n1 2 1 -1 2x", "line 7: literal expected"},
        {"0 2 0\n-2\n0\n1  a\n-4\n2\n1 2 1\n-1 5", "line 8: atom 5 is not in the atom table"},
        {"0 2 0\n-2\n0\n1  a\n-4\n2\n1 2 1 1 1", "line 7: negated head atom expected"},
        {"0 2 0\n-2\n0\n2  b\n1  a\n", "line 5: atom ids of the table must increase"},
        {std::string(AGGREGATE_TABLE) + "10 1 1 1 1 2", "line 11: atom 1 is no aggregate atom"},
    };
    for (const Case& c : cases) EXPECT_EQ(nativeError(c.input), std::string(PARSE_ERROR) + c.where + "\n") << c.input;
}

// The line after the parse error names the format the input looks like, if another one; a
// native input with an error gets no hint.
TEST(NativeFormat, WrongFormatHints) {
    const std::string smodels = "The input looks like the smodels format of 'gringo -o smodels': read it with 'vesk --gringo'.\n";
    struct Case {
        std::string input;
        std::string message;
    } cases[] = {
        {"1 2 1 1 3\n0\n2 a\n0\nB+\n0\nB-\n1\n0\n1\n", "Error during parsing.\nline 1: version header 0 2 0 expected\n" + smodels},
        {"0\n2 a\n0\nB+\n0\nB-\n1\n0\n1\n", "Error during parsing.\nline 2: version header 0 2 0 expected\n" + smodels},
        {"#const n = 3.\n",
         "Error during parsing.\nline 1: version header 0 2 0 expected\nThe input looks like a program that is not ground: "
         "ground it with gringo first, as in 'gringo prog.lp | vesk'.\n"},
        {withTable("99"), "Error during parsing.\nline 9: unknown record code 99\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(nativeError(c.input), c.message) << c.input;
}

TEST(NativeFormat, ReadsFromStream) {
    RecordingBuilder builder;
    VeskNumericFormat reader(&builder);
    std::istringstream in(withTable("1 2 1 -1 2\n"));
    reader.parse(in);
    EXPECT_EQ(builder.calls.size(), 10u);
    EXPECT_EQ(builder.calls[5], "startVeskRule 2 1");
}
