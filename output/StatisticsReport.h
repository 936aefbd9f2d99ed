#pragma once

#include <string>
#include <vector>

#include "engine/AnswerSink.h"

class ModelGenerator;

// The text of the statistics report (--stats, --stats-exit), one "  Label ... : value" line per
// figure under its section title. The figures come from the engine: its counters (Statistics),
// the counts of its program (countProgram) and the state of its policies. `level` 2 adds detail.
namespace report {

// "Program" and its lines.
std::string programSection(const ModelGenerator& engine, int level);
// The whole report of a run: "Statistics", the result, the program, the search, times and peak
// memory; `checkerPolarity`: the model checker's, which level 2 names.
std::string runStatistics(const ModelGenerator& engine, int level, RunEnd end, int checkerPolarity);
// The sections of runStatistics that describe the search alone (from "Search" on).
std::string searchSections(const ModelGenerator& engine, int level, int checkerPolarity);
// --stats-exit: "Statistics", the program as read and the time of reading.
std::string readingStatistics(const ModelGenerator& engine, int level);

// One search of a parallel portfolio as its report shows it.
struct PortfolioSearch {
    std::string state;          // "won", "stopped", "killed, no statistics", ...
    std::string configuration;  // as command-line options
    std::string sections;       // what the search reported of itself (searchSections), or nothing
};
// The run of a portfolio of searches on one program.
struct PortfolioRun {
    bool interrupted = false;          // a signal or the time limit stopped the run
    unsigned asked = 0;                // searches asked for (-t N)
    double forkingSeconds = 0;
    int winner = -1;                   // index into searches; -1: none
    std::vector<PortfolioSearch> searches;  // those started, in order
};
// The report of a portfolio: the result, the program once, then every search with its sections
// indented under it.
std::string portfolioStatistics(const ModelGenerator& engine, int level, const PortfolioRun& run);

}  // namespace report
