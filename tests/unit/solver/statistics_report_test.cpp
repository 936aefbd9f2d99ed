// The statistics report: who prints it, and the portfolio's sections.

#include <gtest/gtest.h>

#include <string>

#include "output/Printers.h"
#include "output/StatisticsReport.h"
#include "tests/unit/fixture/InlineEngine.h"

namespace {

const std::string kProgram = nativeProgram({"a", "b"}, "");

// A text printer with --stats writes the run's report on standard error, after what it
// printed; JSON keeps its counters in the document; without --stats nothing is written.
TEST(StatisticsReport, TheTextPrintersWriteItOnStandardError) {
    InlineEngine engine(kProgram);
    struct Case {
        OutputFormat format;
        bool statistics;
        bool written;
    };
    for (const Case& c : {Case{OutputFormat::Vesk, true, true}, Case{OutputFormat::Competition, true, true},
                          Case{OutputFormat::Silent, true, true}, Case{OutputFormat::Json, true, false},
                          Case{OutputFormat::Vesk, false, false}}) {
        PrinterSettings settings;
        settings.statistics = c.statistics;
        settings.statisticsLevel = 2;
        settings.checkerPolarity = 2;
        std::unique_ptr<AnswerSink> printer = newPrinter(c.format, false, settings);
        testing::internal::CaptureStderr();
        printer->onStatisticsReport(*engine, RunEnd::TimedOut);
        const std::string text = testing::internal::GetCapturedStderr();
        if (!c.written) {
            EXPECT_EQ(text, "") << static_cast<int>(c.format);
            continue;
        }
        EXPECT_EQ(text.rfind("Statistics\n  Result                  : interrupted\nProgram\n", 0), 0u) << text;
        EXPECT_NE(text.find("  Checker polarity        : 2\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\nMemory\n  Peak resident           : "), std::string::npos) << text;
    }
}

// A search sends the sections from "Search" on; the run's report is these sections with the
// result and the program before them.
TEST(StatisticsReport, TheSearchSectionsAreTheTailOfTheRunReport) {
    InlineEngine engine(kProgram);
    const std::string run = report::runStatistics(*engine, 1, RunEnd::Completed, 0);
    const std::string own = report::searchSections(*engine, 1, 0);
    EXPECT_EQ(own.rfind("Search\n  Decisions               : 0\n", 0), 0u) << own;
    const std::string head = "Statistics\n  Result                  : completed\n" + report::programSection(*engine, 1);
    ASSERT_EQ(run.rfind(head, 0), 0u) << run;
    // Up to the times, which the two calls read from the clock apart.
    const std::size_t time = own.find("Time\n");
    EXPECT_EQ(run.substr(head.size(), time), own.substr(0, time));
}

TEST(StatisticsReport, PortfolioSectionsNameEverySearch) {
    InlineEngine engine(kProgram);
    report::PortfolioRun run;
    run.asked = 4;
    run.forkingSeconds = 0.25;
    run.winner = 1;
    run.searches = {{"stopped", "--heuristic-random=37 --restarts=32", ""},
                    {"won", "--heuristic-berkmin --restarts=32", "Search\n  Decisions : 3\n"}};
    const std::string text = report::portfolioStatistics(*engine, 1, run);
    const std::string program = report::programSection(*engine, 1);
    EXPECT_EQ(text, "Statistics\n  Result                  : completed\n" + program +
                        "Portfolio\n"
                        "  Searches                : 2 of 4 started, the first in the main process, the others spawned\n"
                        "  Spawning                : 0.250 s\n"
                        "  Won by                  : search 2: --heuristic-berkmin --restarts=32\n"
                        "Search 1 (stopped): --heuristic-random=37 --restarts=32\n"
                        "Search 2 (won): --heuristic-berkmin --restarts=32\n"
                        "  Search\n"
                        "    Decisions : 3\n");
    // Interrupted without a winner, every search asked for started.
    run.interrupted = true;
    run.winner = -1;
    run.asked = 2;
    const std::string interrupted = report::portfolioStatistics(*engine, 1, run);
    EXPECT_NE(interrupted.find("  Result                  : interrupted\n"), std::string::npos);
    EXPECT_NE(interrupted.find("  Searches                : 2, the first in"), std::string::npos);
    EXPECT_NE(interrupted.find("  Won by                  : none\n"), std::string::npos);
}

}  // namespace
