// The configurations of the parallel portfolio.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>
#include <typeinfo>

#include "driver/Portfolio.h"
#include "tests/unit/fixture/InlineEngine.h"
#include "heuristics/RandomHeuristic.h"

TEST(PortfolioConfiguration, FirstSearchRunsTheCommandLineAndTheOthersDiffer) {
    vesk::Options commandLine;
    commandLine.heuristic = 7;
    commandLine.randomSeed = 5;
    commandLine.restartConflicts = 64;
    commandLine.deletionPolicy = 2;
    EXPECT_EQ(vesk::describeConfiguration(vesk::portfolioConfiguration(commandLine, 0, false)),
              "--heuristic-random=5 --restarts=64 --delete=2");

    // However many searches, no two run the same configuration, also when the command line
    // names one of the portfolio's, or a seed that an entry without a seed of its own takes.
    vesk::Options portfolioEntry;
    portfolioEntry.heuristic = 14;
    vesk::Options secondOrder;
    secondOrder.heuristic = vesk::HEURISTIC_VSIDS;
    secondOrder.vsidsSeed = 1;
    for (const bool optimisation : {false, true}) {
        for (const vesk::Options* given : {&commandLine, &portfolioEntry, &secondOrder}) {
            std::set<std::string> seen;
            for (unsigned i = 0; i < 64; ++i) {
                const std::string text =
                    vesk::describeConfiguration(vesk::portfolioConfiguration(*given, i, optimisation));
                EXPECT_TRUE(seen.insert(text).second) << "search " << i + 1 << " repeats " << text;
            }
        }
    }

    // Applying a configuration and reading it back gives the same configuration.
    vesk::Options options;
    for (const bool optimisation : {false, true}) {
        for (unsigned i = 0; i < 30; ++i) {
            const vesk::SearchConfiguration c = vesk::portfolioConfiguration(commandLine, i, optimisation);
            vesk::applyConfiguration(c, options);
            EXPECT_EQ(vesk::describeConfiguration(vesk::configurationOf(options)), vesk::describeConfiguration(c));
        }
    }
}

static std::vector<std::string> firstFour(const vesk::Options& commandLine, bool optimisation) {
    std::vector<std::string> searches;
    for (unsigned i = 0; i < 4; ++i)
        searches.push_back(vesk::describeConfiguration(vesk::portfolioConfiguration(commandLine, i, optimisation)));
    return searches;
}

TEST(PortfolioConfiguration, FourSearchesOfADecisionRunVaryRestartsDeletionAndOrder) {
    // The default search, geometric restarts with deletion on the growing limit in the
    // default order and in another, and the other order with geometric restarts and the
    // default deletion.
    vesk::Options defaults;
    EXPECT_EQ(firstFour(defaults, false),
              (std::vector<std::string>{"(default heuristic) (default restarts)",
                                        "--heuristic-vsids --geometric-restarts=100 --delete=3",
                                        "--heuristic-vsids=1 --geometric-restarts=100 --delete=3",
                                        "--heuristic-vsids=1 --geometric-restarts=100"}));
    vesk::Options options;
    vesk::applyConfiguration(vesk::portfolioConfiguration(defaults, 1, false), options);
    EXPECT_EQ(options.heuristic, vesk::HEURISTIC_VSIDS);
    EXPECT_EQ(options.vsidsSeed, 0);
    EXPECT_TRUE(options.restartScheduleGiven);
    EXPECT_TRUE(options.geometricRestarts);
    EXPECT_EQ(options.deletionPolicy, vesk::DELETE_ON_GROWING_LIMIT);

    // A command line in the second order: the entry in the default order takes its seed and
    // repeats the next one, which runs once.
    vesk::Options secondOrder;
    secondOrder.heuristic = vesk::HEURISTIC_VSIDS;
    secondOrder.vsidsSeed = 1;
    EXPECT_EQ(firstFour(secondOrder, false),
              (std::vector<std::string>{"--heuristic-vsids=1 (default restarts)",
                                        "--heuristic-vsids=1 --geometric-restarts=100 --delete=3",
                                        "--heuristic-vsids=1 --geometric-restarts=100",
                                        "--heuristic-berkminlimitedactivity --geometric-restarts=100 --delete=0"}));
}

TEST(PortfolioConfiguration, FourSearchesOfAnOptimisationCoverTheFamiliesOfHeuristics) {
    // The default heuristic of the command line and the same heuristic in another order,
    // limited activity with geometric restarts, the other order with geometric restarts.
    vesk::Options defaults;
    EXPECT_EQ(firstFour(defaults, true),
              (std::vector<std::string>{"(default heuristic) (default restarts)",
                                        "--heuristic-vsids=1 (default restarts)",
                                        "--heuristic-berkminlimitedactivity --geometric-restarts=100 --delete=0",
                                        "--heuristic-vsids=1 --geometric-restarts=100"}));
    // The seed reaches the search's record, where the heuristic reads it.
    vesk::Options options;
    vesk::applyConfiguration(vesk::portfolioConfiguration(defaults, 1, true), options);
    EXPECT_EQ(options.heuristic, vesk::HEURISTIC_VSIDS);
    EXPECT_EQ(options.vsidsSeed, 1);
    EXPECT_FALSE(options.restartScheduleGiven);
    EXPECT_EQ(options.deletionPolicy, vesk::DELETE_DEFAULT);
}

TEST(PortfolioConfiguration, ASearchRunsWithTheSettingsItIsHanded) {
    vesk::Options options;
    options.restartConflicts = 77;
    options.heuristic = vesk::HEURISTIC_FIRST_UNDEFINED;
    ModelGenerator engine([](Program& program) {
        VeskProgramBuilder builder(&program);
        std::vector<vesk::ReaderNote> notes;
        const std::string text = nativeProgram({"a", "b"}, "");
        vesk::readAnyFormat(text.data(), text.size(), &builder, false, notes);
        prepareProgram(program, PreparationSettings());
    }, options);
    engine.setHeuristic(vesk::heuristicFor(options.heuristic, engine, options));
    options.restartConflicts = 5;  // a copy: the engine does not see this
    engine.setHeuristic(vesk::heuristicFor(options.heuristic, engine, options));
    EXPECT_EQ(engine.restartThreshold, 77u);
    EXPECT_EQ(engine.deletionPolicy, 0);

    vesk::configureSearch(engine, {vesk::HEURISTIC_RANDOM, 1009, 100, true, 3}, options);
    EXPECT_EQ(engine.settings.restartConflicts, 100u);
    EXPECT_TRUE(engine.settings.geometricRestarts);
    EXPECT_EQ(engine.restartThreshold, 100u);
    EXPECT_EQ(engine.deletionPolicy, 3);
    EXPECT_EQ(options.randomSeed, 1009);
    EXPECT_EQ(typeid(*engine.decisionHeuristic), typeid(RandomHeuristic));
}

// Search 1 runs what -t 1 runs: without a restart option the default heuristic keeps its own
// schedule (the description says so), and a fixed configuration names its schedule.
TEST(PortfolioConfiguration, TheFirstSearchKeepsTheDefaultRestartSchedule) {
    vesk::Options commandLine;
    const vesk::SearchConfiguration first = vesk::portfolioConfiguration(commandLine, 0, false);
    EXPECT_EQ(vesk::describeConfiguration(first), "(default heuristic) (default restarts)");
    vesk::Options options;
    options.restartScheduleGiven = true;
    vesk::applyConfiguration(first, options);
    EXPECT_FALSE(options.restartScheduleGiven);
    vesk::applyConfiguration(vesk::portfolioConfiguration(commandLine, 2, false), options);
    EXPECT_TRUE(options.restartScheduleGiven);

    commandLine.restartScheduleGiven = true;
    EXPECT_EQ(vesk::describeConfiguration(vesk::portfolioConfiguration(commandLine, 0, false)),
              "(default heuristic) --restarts=32");
}
