/*
 * Prints the progress table on standard error from the counters in engine.statistics.
 * printProgressWhenDue compares the clock with nextProgressLine, one mark for the whole process,
 * and calls printProgressLine once it has passed. The column widths in the header's format and the
 * line's format match and must change together.
 */
#include "output/Progress.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "engine/ModelGenerator.h"

namespace vesk {

namespace {
Statistics::Clock::time_point nextProgressLine{};
}  // namespace

void printProgressWhenDue(const ModelGenerator& engine) {
    const Statistics::Clock::time_point now = Statistics::now();
    // A zero mark means no line was scheduled yet; the first is due one second after the engine's
    // start.
    if (nextProgressLine.time_since_epoch().count() == 0) nextProgressLine = engine.statistics.started + std::chrono::seconds(1);
    // Missed seconds are skipped, not caught up: a call at 3.4 s with the mark at 1 s prints one
    // line and moves the mark to 4 s.
    if (now < nextProgressLine) return;
    while (nextProgressLine <= now) nextProgressLine += std::chrono::seconds(1);
    printProgressLine(engine);
}

void printProgressHeader() {
    std::fprintf(stderr, "%9s %12s %12s %9s %10s %8s  %s\n", "seconds", "conflicts", "decisions", "restarts",
                 "learned", "answers", "best cost");
    std::fflush(stderr);
}

void printProgressLine(const ModelGenerator& engine) {
    const Statistics& s = engine.statistics;
    std::string cost = "-";
    if (!s.bestCosts.empty()) {
        cost.clear();
        const std::vector<int>& levels = engine.program.weakConstraintLevels;
        for (std::size_t i = 0; i < s.bestCosts.size(); ++i) {
            if (i > 0) cost += ' ';
            cost += std::to_string(s.bestCosts[i]);
            // Levels are named only when there is one for each cost; the index is mirrored because
            // the costs start at the highest level.
            if (s.bestCosts.size() == levels.size()) cost += '@' + std::to_string(levels[levels.size() - 1 - i]);
        }
    }
    const double seconds = std::chrono::duration<double>(Statistics::now() - s.started).count();
    std::fflush(stdout);
    std::fprintf(stderr, "%9.1f %12" PRIu64 " %12" PRIu64 " %9" PRIu64 " %10zu %8" PRIu64 "  %s\n", seconds, s.conflicts,
                 s.decisions, s.restarts, static_cast<std::size_t>(engine.program.learnedConstraints.size()),
                 s.answerSets, cost.c_str());
    std::fflush(stderr);
}

}  // namespace vesk
