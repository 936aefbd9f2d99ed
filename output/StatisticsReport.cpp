/*
 * Builds the statistics reports as text and leaves the printing to the caller. writeProgram and
 * writeSearch append their sections to a stream, and the functions outside the unnamed namespace
 * combine them: runStatistics uses both, while the reading and portfolio reports add lines of
 * their own to writeProgram. Figures become text in number, seconds or average, and line then
 * gives each row its layout. The counters are read as they stand at the call, so a report made
 * during a run shows the state at that moment.
 */
#include "output/StatisticsReport.h"

#include <sys/resource.h>

#include <cxxabi.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <typeinfo>

#include "engine/DecisionHeuristic.h"
#include "engine/ModelGenerator.h"
#include "engine/Settings.h"
#include "engine/Statistics.h"

namespace report {

namespace {

// "  Label" padded to 26 characters, ": " and the value.
void line(std::ostream& out, const std::string& label, const std::string& value) {
    std::string text = "  " + label;
    // The two leading blanks count towards the 26: "Atoms" makes 7 characters and gets 19 more.
    // The test also keeps the unsigned subtraction from wrapping on a longer label, which is left
    // as it is.
    if (text.size() < 26) text.append(26 - text.size(), ' ');
    out << text << ": " << value << '\n';
}

std::string number(std::uint64_t n) { return std::to_string(n); }

std::string seconds(double s) {
    char buffer[32];
    // Three decimals, so 1.5 becomes "1.500 s".
    std::snprintf(buffer, sizeof buffer, "%.3f s", s);
    return buffer;
}

std::string seconds(Statistics::Clock::duration d) { return seconds(std::chrono::duration<double>(d).count()); }

// A time point that was never assigned sits at the clock's epoch, so a zero count stands for an
// event that has not happened.
bool isSet(Statistics::Clock::time_point t) { return t.time_since_epoch().count() != 0; }

std::string demangled(const std::type_info& type) {
    int status = 0;
    // With no buffer passed in, the function allocates the name with malloc, and the caller has to
    // free it.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // The name is copied into the result before it is freed. If demangling fails, the raw type
    // name is used, and free accepts the null pointer.
    std::string result = status == 0 && name != nullptr ? name : type.name();
    std::free(name);
    return result;
}

const char* deletionPolicyName(int policy) {
    switch (policy) {
        case vesk::DELETE_AFTER_PROPAGATION: return "1 (after each propagation without a conflict)";
        case vesk::DELETE_NEVER: return "2 (never)";
        case vesk::DELETE_ON_GROWING_LIMIT: return "3 (on restarts, growing limit)";
        case vesk::DELETE_AFTER_LEARNING: return "0 (after learning)";
        // Takes every value without a case above, DELETE_BY_QUALITY among them.
        default: return "4 (keep the best by quality and activity)";
    }
}

// One decimal of numerator / denominator; 0.0 for no denominator.
std::string average(std::uint64_t numerator, std::uint64_t denominator) {
    char buffer[32];
    // The casts keep the fraction: 7 over 2 gives "3.5", where integer division would give 3.
    std::snprintf(buffer, sizeof buffer, "%.1f",
                  denominator == 0 ? 0.0 : static_cast<double>(numerator) / static_cast<double>(denominator));
    return buffer;
}

void writeProgram(const ModelGenerator& engine, int level, std::ostream& out) {
    const Program& program = engine.program;
    // Counted once, so that all the rows below agree with each other.
    const ProgramCounts c = countProgram(engine.program);
    out << "Program\n";
    line(out, "Atoms", number(c.atoms) + " (named " + number(c.named) + ", aggregate " + number(c.aggregateAtoms) + ")");
    line(out, "Rules", number(c.rules) + " (normal " + number(c.normal) + ", disjunctive " + number(c.disjunctive) +
                           ", constraints " + number(c.constraints) + ")");
    line(out, "Facts", number(c.facts));
    line(out, "Choice rules", number(c.choiceRules));
    line(out, "Aggregates", number(c.counts + c.sums) + " (count " + number(c.counts) + ", sum " + number(c.sums) + ")");
    line(out, "Weak constraints", number(c.weakConstraints) + " (levels " + number(c.weakLevels) + ")");
    // Head-cycle-free components are counted among the cyclic ones, so the rest follows by
    // subtraction: 3 cyclic with 2 head-cycle-free leave 1 that is not. The figures are unsigned
    // and rely on that order.
    line(out, "Components", number(c.components) + " (cyclic " + number(c.cyclic) + ": head-cycle-free " +
                                number(c.headCycleFree) + ", not head-cycle-free " +
                                number(c.cyclic - c.headCycleFree) + ")");
    // Tight here means that no component is cyclic.
    line(out, "Tight", c.cyclic == 0 ? "yes" : "no");
    // A negative queryType stands for a program without a query, which gets no row.
    if (program.queryType >= 0) line(out, "Query", program.queryType == 0 ? "brave" : "cautious");
    if (level >= 2) {
        line(out, "Rule literals", number(c.ruleLiterals));
        line(out, "Atoms true unsupported", number(program.trueUnsupportedAtoms.size()));
        line(out, "Atoms false", number(program.falseAtoms.size()));
        line(out, "All components HCF", program.allComponentsHeadCycleFree ? "yes" : "no");
    }
}

// From "Search" to the end; `end`: when the run ended.
void writeSearch(const ModelGenerator& engine, int level, int checkerPolarity, Statistics::Clock::time_point end,
                 std::ostream& out) {
    const Statistics& s = engine.statistics;
    out << "Search\n";
    line(out, "Decisions", number(s.decisions));
    line(out, "Conflicts", number(s.conflicts));
    line(out, "Propagations", number(s.propagations));
    line(out, "Restarts", number(s.restarts));
    // The total is the sum of three separate counters: 40 from conflicts, 5 loop formulas and 3
    // from answer sets show as 48.
    line(out, "Learned constraints", number(s.learnedConstraints + s.loopFormulas + s.modelConstraints) +
                                         " (conflicts " + number(s.learnedConstraints) + ", loop formulas " +
                                         number(s.loopFormulas) + ", answer sets " + number(s.modelConstraints) + ")");
    line(out, "Deleted constraints", number(s.deletedConstraints));
    line(out, "Unfounded sets", number(s.unfoundedSets) + " (atoms " + number(s.unfoundedAtoms) + ")");
    // Only unstable models are counted apart; the stable ones are the remaining checks, so
    // unstableModels must never exceed modelChecks.
    line(out, "Model checks", number(s.modelChecks) + " (stable " + number(s.modelChecks - s.unstableModels) +
                                  ", unstable " + number(s.unstableModels) + ")");
    line(out, "Answer sets", number(s.answerSets));
    // The row is left out altogether when the search does not share constraints, instead of
    // showing zeros.
    if (s.sharing)
        line(out, "Shared constraints", "given " + number(s.sharedOffered) + ", taken " + number(s.sharedReceived) +
                                            " (added " + number(s.sharedAdded) + ", units " + number(s.sharedUnits) +
                                            "), lost " + number(s.sharedLost));

    if (level >= 2) {
        const vesk::SearchSettings& settings = engine.settings;
        out << "Heuristic\n";
        // The pointer is tested first because typeid needs an object to name.
        line(out, "Name", engine.decisionHeuristic != nullptr ? demangled(typeid(*engine.decisionHeuristic)) : "none");
        line(out, "Decisions true", number(s.trueDecisions));
        // Only decisions to true have a counter; the others are what remains of the total.
        line(out, "Decisions false", number(s.decisions - s.trueDecisions));
        line(out, "Conflict notifications", number(s.heuristicNotifications));
        line(out, "Look-ahead probes", number(s.lookaheadProbes) + " (failed " + number(s.lookaheadFailed) + ")");
        out << "Policies\n";
        // Geometric restarts win over the alternating scheme, which is looked at only when they
        // are off. restartConflicts is the first threshold in the geometric case and the Luby unit
        // in the other two.
        line(out, "Restarts", settings.geometricRestarts
                                  ? "geometric, first after " + number(settings.restartConflicts) + " conflicts"
                              : engine.alternatingRestarts.on
                                  ? "Luby phases (unit " + number(settings.restartConflicts) +
                                        " conflicts) alternating with quality phases"
                                  : "Luby, unit " + number(settings.restartConflicts) + " conflicts");
        line(out, "Next restart after", number(engine.restartThreshold) + " conflicts");
        line(out, "Level-0 backjumps", number(s.unitLearned));
        line(out, "Deletion", deletionPolicyName(engine.deletionPolicy));
        line(out, "Deletion rounds", number(s.deletionRounds));
        // The limit and the memory budget are shown only for the policy that deletes by quality.
        if (engine.deletionPolicy == vesk::DELETE_BY_QUALITY) {
            line(out, "Deletion limit", number(engine.qualityDeletionLimit) + " learned constraints");
            line(out, "Learned memory", number(engine.learnedArenaWords()) + " of " +
                                            number(engine.learnedWordBudget()) + " words");
        }
        line(out, "Learned kept", number(engine.program.learnedConstraints.size()));
        // Both averages divide by the constraints learned from conflicts alone, not by the larger
        // total in the "Learned constraints" row. A run without conflicts shows 0.0.
        line(out, "Learned length (avg)", average(s.learnedLiterals, s.learnedConstraints));
        line(out, "Minimised literals", number(s.minimisedLiterals));
        line(out, "Learned levels (avg)", average(s.learnedLevels, s.learnedConstraints));
        line(out, "Partial model checks", settings.partialModelCheckingOff ? "off" : number(s.partialModelChecks));
        line(out, "Checker polarity", number(static_cast<std::uint64_t>(checkerPolarity)));
    }

    out << "Time\n";
    // Phases that never began have no row, because subtracting an unset time point would give a
    // meaningless duration.
    if (isSet(s.readDone)) line(out, "Reading", seconds(s.readDone - s.started));
    // Initial propagation lasts until the search starts, or until the end of the run if it never
    // did. Started at 2 s with the search at 5 s it shows 3 s; stopped at 4 s before any search, 2
    // s.
    if (isSet(s.propagationStarted))
        line(out, "Initial propagation",
             seconds((isSet(s.searchStarted) ? s.searchStarted : end) - s.propagationStarted));
    if (isSet(s.searchStarted)) line(out, "Searching", seconds(end - s.searchStarted));
    line(out, "Total", seconds(end - s.started));

    struct rusage usage;
    // The section is dropped when the system call fails, as usage would then hold nothing to
    // print.
    if (getrusage(RUSAGE_SELF, &usage) == 0) {
        char memory[48];
        // Linux gives ru_maxrss in kilobytes, so 2048 is shown as "2.0 MB".
        std::snprintf(memory, sizeof memory, "%.1f MB", static_cast<double>(usage.ru_maxrss) / 1024.0);
        out << "Memory\n";
        line(out, "Peak resident", memory);
    }
}

}  // namespace

std::string programSection(const ModelGenerator& engine, int level) {
    std::ostringstream out;
    writeProgram(engine, level, out);
    return out.str();
}

std::string runStatistics(const ModelGenerator& engine, int level, RunEnd end, int checkerPolarity) {
    // The clock is read once, before any text is built, so the time spent on the report is not
    // counted and the phases share one end.
    const Statistics::Clock::time_point now = Statistics::now();
    std::ostringstream out;
    out << "Statistics\n";
    line(out, "Result", end != RunEnd::Completed ? "interrupted" : "completed");
    writeProgram(engine, level, out);
    writeSearch(engine, level, checkerPolarity, now, out);
    return out.str();
}

std::string searchSections(const ModelGenerator& engine, int level, int checkerPolarity) {
    const Statistics::Clock::time_point now = Statistics::now();
    std::ostringstream out;
    writeSearch(engine, level, checkerPolarity, now, out);
    return out.str();
}

std::string readingStatistics(const ModelGenerator& engine, int level) {
    std::ostringstream out;
    out << "Statistics\n";
    writeProgram(engine, level, out);
    out << "Time\n";
    // Call this after reading has finished: the figure is the distance from started to readDone.
    line(out, "Reading", seconds(engine.statistics.readDone - engine.statistics.started));
    return out.str();
}

std::string portfolioStatistics(const ModelGenerator& engine, int level, const PortfolioRun& run) {
    std::ostringstream out;
    out << "Statistics\n";
    // A winner outweighs an interruption: a run that was stopped after some search had won still
    // counts as completed.
    line(out, "Result", run.interrupted && run.winner < 0 ? "interrupted" : "completed");
    writeProgram(engine, level, out);
    out << "Portfolio\n";
    // When fewer searches started than were asked for, both figures are given: "3 of 4 started"
    // instead of "4".
    const std::string started = run.searches.size() == run.asked
                                    ? std::to_string(run.searches.size())
                                    : std::to_string(run.searches.size()) + " of " + std::to_string(run.asked) +
                                          " started";
    line(out, "Searches", started + ", the first in the main process, the others spawned");
    line(out, "Spawning", seconds(run.forkingSeconds));
    // winner counts from 0 and the report from 1, so index 0 is shown as "search 1", matching the
    // headings below.
    if (run.winner >= 0)
        line(out, "Won by", "search " + std::to_string(run.winner + 1) + ": " +
                                run.searches[static_cast<std::size_t>(run.winner)].configuration);
    else
        line(out, "Won by", "none");
    for (std::size_t i = 0; i < run.searches.size(); ++i) {
        const PortfolioSearch& search = run.searches[i];
        // Numbers follow the order of run.searches. A search that reported nothing has empty
        // sections, so only its heading appears.
        out << "Search " << (i + 1) << " (" << search.state << "): " << search.configuration << "\n";
        // Its sections, indented under it.
        std::istringstream sections(search.sections);
        std::string text;
        while (std::getline(sections, text)) out << "  " << text << "\n";
    }
    return out.str();
}

}  // namespace report
