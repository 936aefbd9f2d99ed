#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "input/AnyFormat.h"
#include "input/VeskProgramBuilder.h"
#include "model/ComplementAtoms.h"
#include "model/Preparation.h"
#include "model/Program.h"

namespace {

// Atoms of every case: 1 a, 2 hidden (the complement candidate), 3 b, 4 c, 5 hidden; a
// text that starts with the header has its own atom table.
std::string native(const std::string& records) {
    if (records.rfind("0 2 0", 0) == 0) return records;
    return "0 2 0\n-2\n0\n1  a\n2  \n3  b\n4  c\n5  \n-4\n6\n" + records;
}

void read(Program& program, const std::string& text) {
    VeskProgramBuilder builder(&program);
    std::vector<vesk::ReaderNote> notes;
    vesk::readAnyFormat(text.data(), text.size(), &builder, false, notes);
}

std::string choiceRules(const Program& program) {
    std::ostringstream out;
    for (const ChoiceRule* rule : program.choiceRules) rule->print(out);
    return out.str();
}

struct Case {
    const char* name;
    const char* records;
    unsigned merged;
    const char* choices;  // the choice rules afterwards
};

// x stands for the hidden atom 2; "a :- B, not x. x :- not a." is the even loop of "{a} :- B.".
const Case CASES[] = {
    {"even loop without body", "1 2 1 -1 -2\n1 2 1 -2 -1\n", 1, "{ a}.\n"},
    {"even loop under a body", "1 3 1 -1 3 -2\n1 2 1 -2 -1\n1 3 1 -3 4 -5\n1 2 1 -5 -3\n", 2,
     "{ a} :- b.\n{ b} :- c.\n"},
    {"two rules for a", "1 3 1 -1 3 -2\n1 3 1 -1 -4 -2\n1 2 1 -2 -1\n", 1, "{ a} :- b.\n{ a} :- not c.\n"},
    {"a keeps its other rule", "1 2 1 -1 -2\n1 2 1 -2 -1\n1 2 1 -1 4\n", 1, "{ a}.\n"},
    {"hidden pair: one of them goes", "1 2 1 -2 -5\n1 2 1 -5 -2\n", 1, "{ #hidden5}.\n"},
    {"x is shown", "1 2 1 -3 -1\n1 2 1 -1 -3\n", 0, ""},
    {"x has another rule", "1 2 1 -1 -2\n1 2 1 -2 -1\n1 2 1 -2 4\n", 0, ""},
    {"x in a constraint", "1 2 1 -1 -2\n1 2 1 -2 -1\n1 2 0 2 3\n", 0, ""},
    {"not x in a constraint", "1 2 1 -1 -2\n1 2 1 -2 -1\n1 2 0 -2 3\n", 0, ""},
    {"x in a positive body", "1 2 1 -1 -2\n1 2 1 -2 -1\n1 2 1 -4 2\n", 0, ""},
    {"not x in a rule of another atom", "1 2 1 -1 -2\n1 2 1 -2 -1\n1 2 1 -4 -2\n", 0, ""},
    {"not x in a disjunctive rule", "1 3 2 -1 -4 -2\n1 2 1 -2 -1\n", 0, ""},
    {"x is defined by a positive body", "1 2 1 -1 -2\n1 2 1 -2 3\n", 0, ""},
    {"x :- not a, b", "1 2 1 -1 -2\n1 3 1 -2 -1 3\n", 0, ""},
    {"x fixed false", "1 2 1 -1 -2\n1 2 1 -2 -1\n4 1 2\n", 0, ""},
    {"x true unsupported", "1 2 1 -1 -2\n1 2 1 -2 -1\n3 1 2\n", 0, ""},
    {"x in a weak constraint", "1 2 1 -1 -2\n1 2 1 -2 -1\n15 1 1 1 2\n", 0, ""},
    {"not x in a weak constraint", "1 2 1 -1 -2\n1 2 1 -2 -1\n15 1 1 1 -2\n", 0, ""},
    // 2 is in the set of the count 4 = #count{2} >= 1.
    {"x in a count", "0 2 0\n-5\n0 0\n1 0  a\n2 1  #\n3 0  b\n4 2\n-4\n5\n1 2 1 -1 -2\n1 2 1 -2 -1\n10 4 1 1 1 2\n", 0,
     ""},
    {"x counts nothing: a true alone", "1 2 1 -1 -2\n1 2 1 -2 -1\n2 1 1\n", 1, "{ a}.\n"},
};

TEST(ComplementAtoms, MergesExactlyTheAtomsThatOnlyComplementAnother) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        Program program;
        read(program, native(c.records));
        const std::size_t rules = program.rules.size();
        const std::size_t atoms = program.atoms.size();
        EXPECT_EQ(mergeComplementAtoms(program), c.merged);
        EXPECT_EQ(choiceRules(program), c.choices);
        // Each merge replaces the rules of a and of the complement by as many choice rules,
        // less the definition of the complement.
        EXPECT_EQ(program.rules.size() + program.choiceRules.size() + c.merged, rules);
        EXPECT_EQ(program.atoms.size(), atoms);
    }
}

// After the merge no occurrence list names a rule that has gone, and the complement has no
// support left (it is false at level 0); a keeps its own rule.
TEST(ComplementAtoms, LeavesTheOccurrenceListsConsistent) {
    Program program;
    read(program, native("1 3 1 -1 3 -2\n1 2 1 -2 -1\n1 2 1 -1 4\n2 1 3\n"));
    ASSERT_EQ(mergeComplementAtoms(program), 1u);
    Atom* a = program.atoms[1];
    Atom* x = program.atoms[2];
    EXPECT_EQ(x->supportCount, 0);
    EXPECT_TRUE(x->headRules.empty());
    EXPECT_TRUE(x->negativeBodyRules.empty());
    EXPECT_TRUE(a->negativeBodyRules.empty());
    ASSERT_EQ(a->headRules.size(), 1u);
    EXPECT_EQ(a->headRules[0], program.rules[0]);
    EXPECT_EQ(a->supportCount, 2);  // its rule and the choice rule
    ASSERT_EQ(a->headChoiceRules.size(), 1u);
    EXPECT_EQ(program.atoms[3]->positiveBodyRules.size(), 0u);
    EXPECT_EQ(program.atoms[3]->positiveBodyChoiceRules.size(), 1u);
    ASSERT_EQ(program.watchedRules.size(), 1u);
    EXPECT_EQ(program.watchedRules[0], program.rules[0]);
}

// The preparation merges only when asked: a proof speaks of the rules as read.
TEST(ComplementAtoms, PreparationMergesOnlyWhenAsked) {
    for (bool merge : {false, true}) {
        Program program;
        read(program, native("1 2 1 -1 -2\n1 2 1 -2 -1\n"));
        PreparationSettings settings;
        settings.mergeComplementAtoms = merge;
        prepareProgram(program, settings);
        EXPECT_EQ(program.choiceRules.size(), merge ? 1u : 0u);
        EXPECT_EQ(program.rules.size(), merge ? 0u : 2u);
    }
}

}  // namespace
