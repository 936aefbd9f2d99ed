// Texts and exit codes of the printers, and the cost line.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/Aggregate.h"
#include "model/Atom.h"
#include "model/ExitStatus.h"
#include "model/Interpretation.h"
#include "model/Program.h"
#include "output/OutputBuilder.h"

namespace {

// Atoms: 1 "a" true, 2 hidden true, 3 "b" false, 4 "c" true, 5 "d" true but waiting.
struct Fixture {
    Program program;
    Interpretation interpretation;
    Fixture(bool anyNamedTrue = true, bool severalNames = false) {
        const char* names[] = {"", "a", "", "b", "c", "d"};
        for (unsigned i = 0; i < 6; ++i) program.atoms.push_back(new Atom(i, names[i]));
        interpretation.init(6);
        unsigned values[] = {1, 2, 2, 4, 2, 3};
        for (unsigned i = 0; i < 6; ++i) interpretation.values[i] = values[i];
        if (!anyNamedTrue) interpretation.values[1] = interpretation.values[4] = 4;
        // further names of a true, a false and a waiting atom
        if (severalNames) program.moreNames = {{1, {"e", "f"}}, {3, {"g"}}, {5, {"h"}}};
    }
};

struct Case {
    const char* name;
    std::unique_ptr<OutputBuilder> (*make)();
    const char* answer;
    const char* answerNoNamedAtom;
    const char* answerSeveralNames;
    int answerExit;  // -1: unchanged
    const char* incoherent;
    int incoherentExit;
};

template <class B>
std::unique_ptr<OutputBuilder> make() {
    return std::unique_ptr<OutputBuilder>(new B());
}

const Case kCases[] = {
    {"vesk", make<VeskOutputBuilder>, "{a, c}\n", "{}\n", "{a, e, f, c}\n", -1, "INCOHERENT\n", -1},
    {"silent", make<SilentOutputBuilder>, "{a, c}\n", "{}\n", "{a, e, f, c}\n", -1, "", -1},
    {"competition", make<CompetitionOutputBuilder>, "ANSWER\na. c. \n", "ANSWER\n\n", "ANSWER\na. e. f. c. \n", 10,
     "INCONSISTENT\n", 20},
    {"third", make<ThirdCompetitionOutputBuilder>, "ANSWER SET FOUND\na. c. \n", "ANSWER SET FOUND\n\n",
     "ANSWER SET FOUND\na. e. f. c. \n", -1, "INCONSISTENT\n", -1},
    {"query", make<QueryOutputBuilder>, "no.\n", "no.\n", "no.\n", -1, "yes.\n", -1},
    {"query-competition", make<QueryCompetitionOutputBuilder>, "ANSWER\nno.\n", "ANSWER\nno.\n", "ANSWER\nno.\n", 20,
     "ANSWER\nyes.\n", 10},
};

std::string answerText(OutputBuilder& builder, Fixture& f) {
    testing::internal::CaptureStdout();
    builder.onAnswerSetFound(f.interpretation, f.program);
    return testing::internal::GetCapturedStdout();
}

TEST(OutputBuilders, TextsAndExitCodes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<OutputBuilder> builder = c.make();
        Fixture full;
        EXIT_CODE = 0;
        EXPECT_EQ(answerText(*builder, full), c.answer);
        EXPECT_EQ(EXIT_CODE, c.answerExit < 0 ? 0 : c.answerExit);

        Fixture hidden(false);
        EXPECT_EQ(answerText(*builder, hidden), c.answerNoNamedAtom);

        Fixture named(true, true);
        EXPECT_EQ(answerText(*builder, named), c.answerSeveralNames);

        EXIT_CODE = 0;
        testing::internal::CaptureStdout();
        builder->onProgramIncoherent();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.incoherent);
        EXPECT_EQ(EXIT_CODE, c.incoherentExit < 0 ? 0 : c.incoherentExit);
    }
    EXIT_CODE = 0;
}

std::string costLine(Fixture& f) {
    VeskOutputBuilder builder;
    testing::internal::CaptureStdout();
    builder.onAnswerSetFoundWithWeakConstraint(f.interpretation, f.program);
    return testing::internal::GetCapturedStdout();
}

TEST(OutputBuilders, CostLineFromTheHighestLevelDown) {
    Fixture f;
    EXPECT_EQ(costLine(f), "");  // no weak constraints

    Aggregate* aggregate = new Aggregate(5, 0, 2147483647u, 0, 11);
    f.program.aggregates.push_back(aggregate);
    f.program.weakConstraintAggregate = aggregate;
    f.program.weakConstraintLevels = {1, 3};
    f.program.levelMultipliers = {1, 10, 100};
    f.program.weakConstraintCostOffset = {0, 0};
    aggregate->trueSum = 25;  // 5 at level 1, 2 at level 3
    EXPECT_EQ(costLine(f), "COST 2@3 5@1\n");

    // A negative weight leaves an offset: the true cost may be negative.
    f.program.weakConstraintCostOffset = {-7, 0};
    aggregate->trueSum = 3;
    EXPECT_EQ(costLine(f), "COST 0@3 -4@1\n");
}

}  // namespace
