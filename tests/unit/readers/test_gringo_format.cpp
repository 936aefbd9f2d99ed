#include <gtest/gtest.h>

#include <string>

#include "input/GringoNumericFormat.h"
#include "tests/unit/readers/RecordingBuilder.h"

namespace {

std::string readGringo(const std::string& text) { return transcript<GringoNumericFormat>(text); }

std::string gringoError(const std::string& text) { return parseError<GringoNumericFormat>(text); }

// Rules, then an empty symbol table and the usual compute statement.
std::string rulesOnly(const std::string& rules) { return rules + "\n0\n0\nB+\n0\nB-\n1\n0\n1\n"; }

// The calls after the atoms, for rules with the usual tables.
std::string callsAfterAtoms(const std::string& rules) {
    std::string calls = readGringo(rulesOnly(rules));
    std::string body = calls.substr(calls.rfind("addAtom"));
    return body.substr(body.find('\n') + 1);
}

std::string atoms(unsigned int n) {
    std::string s = "startProgram\n";
    for (unsigned int i = 0; i < n; ++i) s += "addAtom " + std::to_string(i) + "\n";
    return s;
}

const char* const PARSE_ERROR = "Error during parsing.\n";

}  // namespace

TEST(GringoFormat, WorkedExample) {
    std::string calls = readGringo("1 2 1 1 3\n1 3 1 1 2\n8 2 4 5 0 0\n1 1 2 0 4 5\n0\n2 a\n3 b\n4 c\n5 d\n0\nB+\n0\nB-\n1\n0\n1\n");
    EXPECT_EQ(calls,
              "startProgram\naddAtom 0\naddAtom 1 a\naddAtom 2 b\naddAtom 3 c\naddAtom 4 d\n"
              "startVeskRule 2 1\naddHeadAtom 1\naddBodyLiteral 2 0\nendVeskRule\n"
              "startVeskRule 2 1\naddHeadAtom 2\naddBodyLiteral 1 0\nendVeskRule\n"
              "startVeskRule 2 2\naddHeadAtom 3\naddHeadAtom 4\nendVeskRule\n"
              "startVeskRule 2 0\naddBodyLiteralInConstraint 3 1\naddBodyLiteralInConstraint 4 1\nendVeskRule\n"
              "endProgram\n");
}

TEST(GringoFormat, RuleSimplification) {
    struct Case {
        const char* rules;
        const char* calls;
    } cases[] = {
        {"1 2 0 0", "addTrueSupportedAtom 1\n"},
        {"1 1 1 0 2", "addFalseAtom 1\n"},
        {"1 1 1 1 2", "addTrueUnsupportedAtom 1\n"},
        {"1 2 1 1 2", "addTrueUnsupportedAtom 1\n"},  // a :- not a.
        {"1 2 1 0 2", ""},                            // a :- a.
        {"1 2 2 1 3 3", ""},                          // a :- b, not b.
        {"8 2 2 3 1 1 2", "startVeskRule 2 1\naddHeadAtom 2\naddBodyLiteral 1 0\nendVeskRule\n"},
        {"3 1 2 1 1 2", "startChoiceRule 1 0\naddBodyLiteralInChoiceRule 1 0\nendChoiceRule\n"},
        // {a; b} :- a. keeps the choice of b
        {"3 2 2 3 1 0 2", "startChoiceRule 1 1\naddHeadAtomInChoiceRule 2\naddBodyLiteralInChoiceRule 1 1\nendChoiceRule\n"},
        // repeated literals are kept once
        {"8 3 2 3 2 0 0", "startVeskRule 2 2\naddHeadAtom 1\naddHeadAtom 2\nendVeskRule\n"},
        {"1 2 3 1 3 4 4", "startVeskRule 3 1\naddHeadAtom 1\naddBodyLiteral 3 1\naddBodyLiteral 2 0\nendVeskRule\n"},
        // the false atom: out of heads, a rule with it in the positive body is dropped,
        // not false is dropped from a body
        {"8 2 1 2 1 0 3", "startVeskRule 2 1\naddHeadAtom 1\naddBodyLiteral 2 1\nendVeskRule\n"},
        {"3 2 1 2 0 0", "startChoiceRule 0 1\naddHeadAtomInChoiceRule 1\nendChoiceRule\n"},
        {"1 2 2 0 1 3", ""},
        {"1 1 1 0 1", ""},
        {"1 2 2 1 1 3", "startVeskRule 2 1\naddHeadAtom 1\naddBodyLiteral 2 1\nendVeskRule\n"},
        {"1 2 1 1 1", "addTrueSupportedAtom 1\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(callsAfterAtoms(c.rules), std::string(c.calls) + "endProgram\n") << c.rules;
}

// :- .  and  :- not false.  and  false :- 0 {}.  and the false atom in B+: the reading stops
// before the builder hears of the program (the verdict is the driver's).
TEST(GringoFormat, RulesThatCannotHoldStopTheReading) {
    const std::string inputs[] = {rulesOnly("1 1 0 0"), rulesOnly("1 1 1 1 1"), rulesOnly("2 1 0 0 0"),
                                  "1 2 1 0 3\n0\n3 b\n0\nB+\n1\n0\nB-\n0\n1\n"};
    for (const std::string& input : inputs) EXPECT_EQ(readGringo(input), "incoherent\n") << input;
}

TEST(GringoFormat, CardinalityRules) {
    // 3 :- 2 {1, 2, 4}. on a fresh aggregate atom 5
    std::string calls = readGringo(rulesOnly("2 4 3 0 2 2 3 5"));
    EXPECT_EQ(calls,
              "startProgram\naddAtom 0\naddAtomInAnAggregateSet 1\naddAtomInAnAggregateSet 2\naddAtom 3\n"
              "addAtomInAnAggregateSet 4\naddAuxAggregateAtomGreater -> 5\n"
              "startVeskRule 2 1\naddHeadAtom 3\naddBodyLiteral 5 1\nendVeskRule\n"
              "startAggregateCount 5 2 4294967295 3\naddAtomInTheAggregate 1 1 0\naddAtomInTheAggregate 2 1 1\n"
              "addAtomInTheAggregate 4 1 2\nendAggregateCount\nendProgram\n");
    // a negative literal makes it a sum with weight -1
    calls = readGringo(rulesOnly("2 4 3 1 2 2 3 5"));
    EXPECT_NE(calls.find("startAggregateSum 5 2 4294967295 3\naddAtomInTheAggregate 1 -1 0\naddAtomInTheAggregate 2 1 1\n"
                         "addAtomInTheAggregate 4 1 2\nendAggregateSum\n"),
              std::string::npos)
        << calls;
    // head 1: the aggregate must not hold; two rules on one head get two aggregate atoms
    calls = readGringo(rulesOnly("2 1 2 0 1 2 3\n2 4 2 0 2 2 3\n2 4 1 0 1 2"));
    EXPECT_NE(calls.find("addAuxAggregateAtomGreater -> 4\naddAuxAggregateAtomGreater -> 5\naddAuxAggregateAtomGreater -> 6\n"
                         "startVeskRule 2 1\naddHeadAtom 3\naddBodyLiteral 5 1\nendVeskRule\n"
                         "startVeskRule 2 1\naddHeadAtom 3\naddBodyLiteral 6 1\nendVeskRule\n"),
              std::string::npos)
        << calls;
    EXPECT_NE(calls.find("addFalseAtom 4\nendProgram"), std::string::npos) << calls;
    // the false atom in the set: positive never counts, negative always counts
    calls = readGringo(rulesOnly("2 4 3 1 2 1 2 3"));
    EXPECT_NE(calls.find("startAggregateCount 4 1 4294967295 2\naddAtomInTheAggregate 1 1 0\naddAtomInTheAggregate 2 1 1\n"),
              std::string::npos)
        << calls;
    // bound reached by nothing: dropped; bound 0: the head is a fact
    EXPECT_EQ(readGringo(rulesOnly("2 4 2 0 3 2 3")).find("Aggregate"), std::string::npos);
    EXPECT_NE(readGringo(rulesOnly("2 4 2 0 0 2 3")).find("addTrueSupportedAtom 3\nendProgram"), std::string::npos);
}

TEST(GringoFormat, WeightRules) {
    // p :- 2 #sum{1:a; 2:not b; 3:c}. as written by gringo
    std::string calls = readGringo("3 3 2 3 4 0 0\n5 7 2 3 1 3 2 4 2 1 3\n1 8 1 0 7\n0\n2 a\n3 b\n4 c\n8 p\n0\nB+\n0\nB-\n1\n0\n1\n");
    EXPECT_NE(calls.find("addAtomInAnAggregateSet 1 a\naddAtomInAnAggregateSet 2 b\naddAtomInAnAggregateSet 3 c\n"
                         "addAtom 4\naddAtom 5 p\naddAuxAggregateAtomGreater -> 6\n"),
              std::string::npos)
        << calls;
    EXPECT_NE(calls.find("startAggregateSum 6 2 4294967295 3\naddAtomInTheAggregate 1 1 0\naddAtomInTheAggregate 2 -2 1\n"
                         "addAtomInTheAggregate 3 3 2\nendAggregateSum\n"),
              std::string::npos)
        << calls;
    // weights 0 are left out; elements ascend by weight
    calls = readGringo(rulesOnly("5 5 4 3 0 2 3 4 5 0 1"));
    EXPECT_NE(calls.find("startAggregateSum 5 4 4294967295 2\naddAtomInTheAggregate 3 1 0\naddAtomInTheAggregate 1 5 1\n"),
              std::string::npos)
        << calls;
}

TEST(GringoFormat, MinimizeStatements) {
    // the later statement is the more important one: it gets the higher level
    std::string calls = readGringo(rulesOnly("3 2 2 3 0 0\n6 0 2 1 2 3 1 2\n6 0 1 0 3 4\n6 0 2 1 1 1 5 6"));
    EXPECT_NE(calls.find("addWeakConstraintLevel 1\naddWeakConstraintLevel 2\naddWeakConstraintLevel 3\n"
                         "addAuxAtomForWeakConstraint -> 3\nstartWeakConstraint 2 1 1\naddAuxAtomInWeakConstraint 3\n"
                         "addLiteralInWeakConstraint 1 0\nendWeakConstraint\n"
                         "addAuxAtomForWeakConstraint -> 4\nstartWeakConstraint 2 2 1\naddAuxAtomInWeakConstraint 4\n"
                         "addLiteralInWeakConstraint 2 1\nendWeakConstraint\n"
                         "addAuxAtomForWeakConstraint -> 5\nstartWeakConstraint 2 4 2\naddAuxAtomInWeakConstraint 5\n"
                         "addLiteralInWeakConstraint 2 1\nendWeakConstraint\n"
                         "addAuxAtomForWeakConstraint -> 6\nstartWeakConstraint 1 5 3\naddAuxAtomInWeakConstraint 6\n"
                         "endWeakConstraint\nendProgram\n"),
              std::string::npos)
        << calls;
    // weights as written: a negative one and levels whose costs pass 32 bits reach the builder
    calls = readGringo(rulesOnly("3 2 2 3 0 0\n6 0 2 1 2 3 -4 2147483647\n6 0 1 0 3 2147483647\n6 0 1 0 2 -2147483648"));
    EXPECT_NE(calls.find("startWeakConstraint 2 -4 1\naddAuxAtomInWeakConstraint 3\naddLiteralInWeakConstraint 1 0\n"
                         "endWeakConstraint\naddAuxAtomForWeakConstraint -> 4\nstartWeakConstraint 2 2147483647 1\n"
                         "addAuxAtomInWeakConstraint 4\naddLiteralInWeakConstraint 2 1\nendWeakConstraint\n"
                         "addAuxAtomForWeakConstraint -> 5\nstartWeakConstraint 2 2147483647 2\n"
                         "addAuxAtomInWeakConstraint 5\naddLiteralInWeakConstraint 2 1\nendWeakConstraint\n"
                         "addAuxAtomForWeakConstraint -> 6\nstartWeakConstraint 2 -2147483648 3\n"),
              std::string::npos)
        << calls;
    // a statement of weights 0 only, or of the false atom only, is still a level of the cost
    calls = readGringo(rulesOnly("3 2 2 3 0 0\n6 0 1 0 2 0\n6 0 1 0 1 7\n6 0 1 0 3 1"));
    EXPECT_NE(calls.find("addWeakConstraintLevel 1\naddWeakConstraintLevel 2\naddWeakConstraintLevel 3\n"
                         "addAuxAtomForWeakConstraint -> 3\nstartWeakConstraint 2 1 3\n"),
              std::string::npos)
        << calls;
}

TEST(GringoFormat, SymbolTable) {
    // names run to the end of the line
    std::string calls = readGringo("1 2 0 0\n0\n2 p(\"a b\")\n0\nB+\n0\nB-\n1\n0\n1\n");
    EXPECT_EQ(calls, "startProgram\naddAtom 0\naddAtom 1 p(\"a b\")\naddTrueSupportedAtom 1\nendProgram\n");
    // only the atoms that occur exist, numbered densely in the order of their numbers
    calls = readGringo("1 8 1 1 2\n0\n5 e\n0\nB+\n0\nB-\n1\n0\n1\n");
    EXPECT_EQ(calls, "startProgram\naddAtom 0\naddAtom 1\naddAtom 2 e\naddAtom 3\n"
                     "startVeskRule 2 1\naddHeadAtom 3\naddBodyLiteral 1 0\nendVeskRule\nendProgram\n");
    // named atoms beyond every rule are created
    calls = readGringo("0\n3 c\n0\nB+\n0\nB-\n1\n0\n1\n");
    EXPECT_EQ(calls, "startProgram\naddAtom 0\naddAtom 1 c\nendProgram\n");
    // several names of one atom are all kept, in input order
    calls = readGringo("1 2 0 0\n0\n3 c\n2 a\n2 b\n0\nB+\n0\nB-\n1\n0\n1\n");
    EXPECT_EQ(calls, "startProgram\naddAtom 0\naddAtom 1 a\naddAtomName 1 b\naddAtom 2 c\naddTrueSupportedAtom 1\nendProgram\n");
}

// Atom numbers may leave gaps of any size up to 32 bits.
TEST(GringoFormat, SparseNumbering) {
    struct Case {
        const char* input;
        const char* calls;
    } cases[] = {
        {"1 100000 0 0\n0\n100000 a\n0\nB+\n0\nB-\n1\n0\n1\n",
         "startProgram\naddAtom 0\naddAtom 1 a\naddTrueSupportedAtom 1\nendProgram\n"},
        {"1 4294967295 1 0 3000000000\n1 7 1 1 4294967295\n0\n4294967295 z\n0\nB+\n3000000000\n0\nB-\n1\n0\n1\n",
         "startProgram\naddAtom 0\naddAtom 1\naddAtom 2\naddAtom 3 z\n"
         "startVeskRule 2 1\naddHeadAtom 3\naddBodyLiteral 2 1\nendVeskRule\n"
         "startVeskRule 2 1\naddHeadAtom 1\naddBodyLiteral 3 0\nendVeskRule\naddTrueUnsupportedAtom 2\nendProgram\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(readGringo(c.input), c.calls) << c.input;
}

// 91 a v: an atom whose value is given from outside, 0 false, 1 true, 2 free;
// 92 a releases it (false). Only an atom without rules of its own is external.
TEST(GringoFormat, ExternalAtoms) {
    struct Case {
        const char* rules;
        const char* calls;
    } cases[] = {
        {"91 2 0", ""},
        {"91 2 1", "addTrueSupportedAtom 1\n"},
        {"91 2 2", "startChoiceRule 0 1\naddHeadAtomInChoiceRule 1\nendChoiceRule\n"},
        {"91 2 1\n91 2 0", ""},
        {"91 2 0\n91 2 2", "startChoiceRule 0 1\naddHeadAtomInChoiceRule 1\nendChoiceRule\n"},
        {"91 2 1\n92 2", ""},
        {"92 2\n91 2 1", ""},  // a released atom stays false
        {"91 2 2\n1 2 1 0 3", "startVeskRule 2 1\naddHeadAtom 1\naddBodyLiteral 2 1\nendVeskRule\n"},
        {"1 2 0 0\n91 2 2", "addTrueSupportedAtom 1\n"},
        // a rule that the reader drops defines nothing
        {"91 2 1\n1 2 1 0 2", "addTrueSupportedAtom 1\n"},
        {"91 1 2", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(callsAfterAtoms(c.rules), std::string(c.calls) + "endProgram\n") << c.rules;
}

// Atoms of directives that need another format are read as ordinary atoms, with a warning.
TEST(GringoFormat, DirectivesThatNeedAspif) {
    struct Case {
        const char* table;
        const char* atom;
        const char* warning;
    } cases[] = {
        {"2 _edge(1,2)\n3 _edge(2,1)\n", "addAtom 1 _edge(1,2)\n", "#edge needs the aspif format"},
        {"2 _heuristic(a,sign,1,0)\n", "addAtom 1 _heuristic(a,sign,1,0)\n", "#heuristic needs the aspif format"},
        {"2 edge(1,2)\n3 x_edge(1)\n", "addAtom 1 edge(1,2)\n", nullptr},
    };
    for (const Case& c : cases) {
        std::string calls = readGringo(std::string("3 1 2 0 0\n0\n") + c.table + "0\nB+\n0\nB-\n1\n0\n1\n");
        EXPECT_NE(calls.find(c.atom), std::string::npos) << calls;
        EXPECT_NE(calls.find("addHeadAtomInChoiceRule 1\n"), std::string::npos) << calls;
        if (c.warning) {
            EXPECT_NE(calls.find(std::string("endProgram\nwarning: ") + c.warning), std::string::npos) << calls;
            EXPECT_EQ(calls.find("warning"), calls.rfind("warning")) << "one warning per directive: " << calls;
        } else {
            EXPECT_EQ(calls.find("warning"), std::string::npos) << calls;
        }
    }
}

TEST(GringoFormat, ComputeStatement) {
    // B+ atoms must be true but need support; atoms that occur only here are created
    std::string calls = readGringo("1 2 1 0 3\n0\n0\nB+\n2\n0\nB-\n1\n6\n0\n1\n");
    EXPECT_EQ(calls,
              atoms(4) + "startVeskRule 2 1\naddHeadAtom 1\naddBodyLiteral 2 1\nendVeskRule\n"
                         "addTrueUnsupportedAtom 1\naddFalseAtom 3\nendProgram\n");
}

// The number of models asked for is read and not used; white space may follow it.
TEST(GringoFormat, AnyNumberOfModels) {
    for (const char* models : {"0", "1", "5", "4294967295", "1 \n\t\n"})
        EXPECT_EQ(readGringo(std::string("1 2 0 0\n0\n0\nB+\n0\nB-\n1\n0\n") + models),
                  "startProgram\naddAtom 0\naddAtom 1\naddTrueSupportedAtom 1\nendProgram\n")
            << models;
}

// The line after the parse error says where and what.
TEST(GringoFormat, ErrorsSayWhere) {
    struct Case {
        const char* input;
        const char* where;
    } cases[] = {
        {"1 2 0 0\n7 1 2 3\n0\n", "line 2: rule type 7 is not supported"},
        {"4 1", "line 1: rule type 4 is not supported"},
        {"1 2 0 0\nx 0\n", "line 2: rule type expected"},
        {"1 2 1\n", "line 2: number of negative literals expected, found the end of the input"},
        {"1 2 1 0 0\n", "line 1: atom expected, found 0"},
        {"1 2 2 3 4 5\n", "line 1: more negative literals than literals"},
        {"1 2 0 0\n0\n2 a\n0\n", "line 5: compute statement B+ expected"},
        {"1 2 0 0\n0\n2 a\n0\nB+\n0\nB-\n1\n0\n1\n1 2 0 0\n", "line 11: invalid extra input after the number of models"},
        {"0\n2 a\x01\n0\n", "line 2: a name must not contain control characters"},
        {"91 2 3\n", "line 1: truth value 0, 1 or 2 expected"},
        {"1 2 1 0\n 4294967296\n", "line 2: atom out of range"},
        {"1 2 1 0 -3\n", "line 1: atom out of range"},
        {"1 2 0 0\n0\n2 a\n0\nB+\n", "line 6: atom expected, found the end of the input"},
        {"0\n0\nB+\n0\nB-\n1\n", "line 7: atom expected, found the end of the input"},
        {"0\n0\nB+\n0\nB-\n1\n0\n", "line 8: number of models expected, found the end of the input"},
        {"0\n1 f\n0\n", "line 2: atom 1 cannot have a name"},
        {"5 2 1 1 0 3\n\n 3000000000\n", "line 3: weight out of range"},
    };
    for (const Case& c : cases) EXPECT_EQ(gringoError(c.input), std::string(PARSE_ERROR) + c.where + "\n") << c.input;
}

TEST(GringoFormat, MalformedInputs) {
    const std::string inputs[] = {
        "", "1 2 1", "1 2 1 1", "x", "1 0 0 0\n0\n0\nB+\n0\nB-\n0\n1\n",  // format atom 0
        rulesOnly("1 2 1 2 3"),                                         // more negative than all literals
        rulesOnly("1 2 4000000000 0"), rulesOnly("8 4000000000 2"), rulesOnly("3 -1 2 0 0"),
        rulesOnly("1 2 1 0 99999999999"),
        rulesOnly("1 4294967296 0 0"),                // an atom number beyond 32 bits
        rulesOnly("2 4 2 0 1 2"),                     // cut short: the next number is read as an atom
        rulesOnly("5 4 1 1 0 2 3000000000"),          // weight out of range
        rulesOnly("5 4 1 2 0 2 3 2000000000 2000000000"),
        rulesOnly("6 1 1 0 2 1"), rulesOnly("6 0 2 0 2 3 1"),
        rulesOnly("6 0 1 0 2 3000000000"),           // weight out of range
        // cut short or going on after the number of models
        "1 1 0 0\n", "1 2 0 0\n1 1 1 1 1\n0\n2 a\n0\nB+\n", "1 2 0 0\n0\n2 a\n0\nB+\n0\nB-\n1\n0\n1\n1 2 0 0\n",
        "0\n0\nB+\n0\nB-\n1\n0\n1\nx", "0\n0\nB+\n0\nB-\n1\n0\n1 1", "0\n0\nX+\n0\nB-\n1\n0\n1\n",
        // control characters in a name
        std::string("0\n2 a\0b\n0\nB+\n0\nB-\n1\n0\n1\n", 20), "0\n2 a\x01\n0\nB+\n0\nB-\n1\n0\n1\n",
        "0\n2 a\tb\n0\nB+\n0\nB-\n1\n0\n1\n", "0\n2 a\x7f\n0\nB+\n0\nB-\n1\n0\n1\n",
        // externals: a value other than 0, 1, 2; a record cut short
        rulesOnly("91 2 3"), rulesOnly("91 2"), rulesOnly("92"), rulesOnly("91 0 1"),
        "0\n1 f\n0\nB+\n0\nB-\n1\n0\n1\n",            // a name for the false atom
        "0\n2 a\n", "0\n0\nB+\n0\nB-\n1\n0\n", "0\n0\nB+\n0\n", "0\n0\nB", "0\n0\nB+\n0\nB-\n-1\n0\n1\n",
    };
    for (const std::string& input : inputs)
        EXPECT_EQ(gringoError(input).rfind(PARSE_ERROR, 0), 0u) << input;
}

// The line after the parse error names the format the input looks like, if another one.
TEST(GringoFormat, WrongFormatHints) {
    struct Case {
        std::string input;
        const char* message;
    } cases[] = {
        {"0 2 0\n-2\n0\n1  a\n-4\n2\n",
         "Error during parsing.\nline 2: atom out of range\n"
         "The input looks like the native numeric format: read it with 'vesk' without '--gringo'.\n"},
        {"a :- not b.\n",
         "Error during parsing.\nline 1: rule type expected\n"
         "The input looks like a program that is not ground: ground it with gringo first, as in 'gringo prog.lp | vesk'.\n"},
        {rulesOnly("1 2 1 0 0"), "Error during parsing.\nline 1: atom expected, found 0\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(gringoError(c.input), c.message) << c.input;
}
