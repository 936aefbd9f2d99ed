#pragma once

#include <string>

#include "driver/options.h"

class AnswerSink;
class ModelGenerator;

namespace vesk {

// The parallel portfolio (-t N): N searches on the same program, each in a process of its
// own, each with a configuration of its own. The first search to finish
// decides; the others are stopped. Every search writes its output into a pipe to the
// parent, which prints exactly what a single search prints: for a search for one answer
// set or a query the winner's output, for optimisation each answer set that is cheaper
// than every one printed before (the searches share the best cost through shared memory
// and aim below it), then the winner's verdict.

// A configuration of the portfolio: what it changes in the options record.
struct SearchConfiguration {
    int heuristic;              // heuristic code (Options::heuristic)
    int seed;                   // seed of the random, MOMS and VSIDS heuristics (a table entry's 0: the command line's)
    unsigned restartConflicts;  // restart unit (Luby) or first restart (geometric)
    bool geometricRestarts;
    int deletionPolicy;
    bool restartScheduleGiven = true;  // false: the heuristic's own schedule (Luby and quality phases under VSIDS)
    bool coreGuided = false;           // optimises by unsatisfiable cores (--opt-strategy=usc)
};

// Configuration `index` (0-based) of a portfolio whose first search runs `commandLine`, the
// configuration the options record holds; later indices take the fixed portfolio of an
// optimisation or of a decision run (an answer set or a query) in order, each once.
SearchConfiguration portfolioConfiguration(const Options& commandLine, unsigned index, bool optimisation);

// The configuration of the options record, and the record with `configuration` applied.
SearchConfiguration configurationOf(const Options& options);
void applyConfiguration(const SearchConfiguration& configuration, Options& options);

// A search of the portfolio that runs `configuration`: applies it to `options`, hands the
// engine the search's part of the record and builds the heuristic anew over the record.
void configureSearch(ModelGenerator& engine, const SearchConfiguration& configuration, Options& options);

// The configuration as command-line options, e.g. "--heuristic-random=37 --restarts=32 --delete=0".
std::string describeConfiguration(const SearchConfiguration& configuration);

// Whether this run is shared among parallel searches: -t N with N > 1 in the search mode,
// and the program asks for optimisation, a query or one answer set (an enumeration of
// several answer sets runs as a single search).
bool portfolioApplies(const ModelGenerator& engine);

// Runs the portfolio on the program `engine` has read; prints the output, "INTERRUPTED"
// and the statistics as a single search would, and ends the process with the exit status.
// No search process outlives it. The first search runs in this process, on `engine`; each
// other is a new process of this binary, which reads the text kept (written once into a
// memory file it inherits) into an engine of its own.
[[noreturn]] void runPortfolio(ModelGenerator& engine);

// Called by main right after the options are parsed, with the command line. In a process
// started as a search of a portfolio it runs that search, printing through a printer from
// `newPrinter`, and never returns; elsewhere it keeps `argv` for the searches to be started.
void enterSearchProcess(char** argv, AnswerSink& (*newPrinter)(bool query));

}  // namespace vesk
