// Texts of the printers, the exit statuses their verdicts give, and the cost line.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driver/ExitStatus.h"
#include "model/Aggregate.h"
#include "model/Atom.h"
#include "model/ExitStatus.h"
#include "model/Interpretation.h"
#include "model/Program.h"
#include "output/OutputBuilder.h"
#include "output/Printers.h"

namespace {

// Atoms: 1 "a" true, 2 hidden true, 3 "b" false, 4 "c" true, 5 "d" true but waiting.
struct Fixture {
    // The printers take both halves together: the program supplies the names, the interpretation
    // the truth values, and both are indexed by the same atom id.
    Program program;
    Interpretation interpretation;
    Fixture(bool anyNamedTrue = true, bool severalNames = false) {
        const char* names[] = {"", "a", "", "b", "c", "d"};
        // Atoms are appended in id order, so the position in the program equals the id that
        // `values` and `moreNames` use. An empty name makes an atom hidden: 2 is true yet appears
        // in no expected text.
        for (unsigned i = 0; i < 6; ++i) program.appendAtom(new Atom(i), names[i]);
        interpretation.init(6);
        // 2 stands for true, 4 for false and 3 for true but waiting, so "d" has a name and is
        // still left out of `{a, c}`.
        unsigned values[] = {1, 2, 2, 4, 2, 3};
        for (unsigned i = 0; i < 6; ++i) interpretation.values[i] = values[i];
        // With a and c false, the only true atom left is the hidden one, so the printer has an
        // answer set to report but no name to show.
        if (!anyNamedTrue) interpretation.values[1] = interpretation.values[4] = 4;
        // further names of a true, a false and a waiting atom
        if (severalNames) program.moreNames = {{1, {"e", "f"}}, {3, {"g"}}, {5, {"h"}}};
    }
};

// One row per printer. The texts are compared whole, so line breaks and trailing spaces count.
struct Case {
    const char* name;
    OutputFormat format;
    bool query;
    const char* answer;
    const char* answerNoNamedAtom;
    // Further names follow the first name of their own atom, giving a, e, f before c. The names g
    // and h stay out because their atoms are false and waiting.
    const char* answerSeveralNames;
    int answerStatus;
    const char* incoherent;
    int incoherentStatus;
    const char* incoherentInput;  // the reader found the program incoherent
};

// For a query, an answer set is a counterexample, so finding one prints "no." and incoherence
// prints "yes."; the competition statuses 20 and 10 follow that reading.
const Case kCases[] = {
    {"vesk", OutputFormat::Vesk, false, "{a, c}\n", "{}\n", "{a, e, f, c}\n", 0, "INCOHERENT\n", 0,
     "B\n\nINCOHERENT\n"},
    {"silent", OutputFormat::Silent, false, "{a, c}\n", "{}\n", "{a, e, f, c}\n", 0, "", 0, ""},
    {"competition", OutputFormat::Competition, false, "ANSWER\na. c. \n", "ANSWER\n\n", "ANSWER\na. e. f. c. \n", 10,
     "INCONSISTENT\n", 20, "INCONSISTENT\n"},
    {"third", OutputFormat::ThirdCompetition, false, "ANSWER SET FOUND\na. c. \n", "ANSWER SET FOUND\n\n",
     "ANSWER SET FOUND\na. e. f. c. \n", 0, "INCONSISTENT\n", 0, "INCONSISTENT\n"},
    {"query", OutputFormat::Vesk, true, "no.\n", "no.\n", "no.\n", 0, "yes.\n", 0, "B\n\nINCOHERENT\n"},
    {"query-silent", OutputFormat::Silent, true, "no.\n", "no.\n", "no.\n", 0, "yes.\n", 0, ""},
    {"query-competition", OutputFormat::Competition, true, "ANSWER\nno.\n", "ANSWER\nno.\n", "ANSWER\nno.\n", 20,
     "ANSWER\nyes.\n", 10, "INCONSISTENT\n"},
};

std::unique_ptr<AnswerSink> printerOf(const Case& c) {
    PrinterSettings settings;
    // The banner is expected only in the texts for incoherent input, ahead of INCOHERENT; the
    // silent and competition rows show none.
    settings.banner = "B";
    settings.silent = c.format == OutputFormat::Silent;
    return newPrinter(c.format, c.query, settings);
}

// The status the driver decides from the printer's verdicts.
int statusOf(const Case& c, const AnswerSink& printer) {
    vesk::decideStatusFrom(&printer.verdicts(), c.format != OutputFormat::Competition ? vesk::VerdictStatuses::Plain
                                                : c.query ? vesk::VerdictStatuses::QueryCompetition
                                                          : vesk::VerdictStatuses::Competition);
    // The decision outlasts the call, so it is read before the next line replaces it with one made
    // without a printer.
    const int status = vesk::reportedStatus();
    vesk::decideStatusFrom(nullptr, vesk::VerdictStatuses::Plain);
    return status;
}

std::string answerText(AnswerSink& printer, Fixture& f) {
    testing::internal::CaptureStdout();
    printer.answerSet(f.interpretation, f.program);
    return testing::internal::GetCapturedStdout();
}

TEST(OutputBuilders, TextsAndExitStatuses) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<AnswerSink> printer = printerOf(c);
        Fixture full;
        EXPECT_EQ(answerText(*printer, full), c.answer);
        EXPECT_EQ(statusOf(c, *printer), c.answerStatus);
        // OPTIMUM after the answer: 30 in every format.
        testing::internal::CaptureStdout();
        // The text is captured only to keep it out of the test output; what matters is that the
        // verdict now outweighs the earlier answer's status.
        printer->optimum();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(statusOf(c, *printer), 30);

        Fixture hidden(false);
        EXPECT_EQ(answerText(*printer, hidden), c.answerNoNamedAtom);

        Fixture named(true, true);
        EXPECT_EQ(answerText(*printer, named), c.answerSeveralNames);

        // Verdicts add up in a printer, and this one has already seen answers and an optimum, so
        // incoherence needs a fresh one.
        printer = printerOf(c);
        testing::internal::CaptureStdout();
        printer->incoherent();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.incoherent);
        EXPECT_EQ(statusOf(c, *printer), c.incoherentStatus);

        // The driver picks the printer of a program without a query when reading fails.
        Case reading = c;
        // This also changes the status table: the query-competition row ends with 20 here, though
        // its incoherent search above gives 10.
        reading.query = false;
        printer = printerOf(reading);
        testing::internal::CaptureStdout();
        printer->incoherentInput();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.incoherentInput);
        EXPECT_EQ(statusOf(reading, *printer), c.format == OutputFormat::Competition ? 20 : 0);
    }
}

// A query the grounder decided: its answer, and the competition statuses 10 (holds) and 20.
TEST(OutputBuilders, QueryAnsweredByGrounding) {
    for (const Case& c : kCases) {
        if (!c.query) continue;
        SCOPED_TRACE(c.name);
        for (bool holds : {true, false}) {
            std::unique_ptr<AnswerSink> printer = printerOf(c);
            testing::internal::CaptureStdout();
            printer->queryAnsweredByGrounding(holds, true);
            const std::string out = testing::internal::GetCapturedStdout();
            // Only the competition format turns the answer into a status; the others print a
            // sentence and exit with 0 whether or not the query holds.
            if (c.format == OutputFormat::Competition) {
                EXPECT_EQ(out, holds ? "yes.\n" : "no.\n");
                EXPECT_EQ(statusOf(c, *printer), holds ? 10 : 20);
            } else {
                EXPECT_EQ(out, holds ? "the query is cautiously true.\n" : "the query is cautiously false.\n");
                EXPECT_EQ(statusOf(c, *printer), 0);
            }
        }
    }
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
    // The sum is split from the highest multiplier down: 25 / 10 gives 2 at level 3, and the
    // remainder 5 belongs to level 1.
    EXPECT_EQ(costLine(f), "COST 2@3 5@1\n");

    // A negative weight leaves an offset: the true cost may be negative.
    f.program.weakConstraintCostOffset = {-7, 0};
    aggregate->trueSum = 3;
    // 3 / 10 gives 0 at level 3 and leaves 3 at level 1, where the offset makes it 3 - 7 = -4.
    // Offsets are added after the split, each to its own level.
    EXPECT_EQ(costLine(f), "COST 0@3 -4@1\n");
}

}  // namespace
