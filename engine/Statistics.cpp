#include "engine/Statistics.h"

#include <sys/resource.h>

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <typeinfo>

#include "driver/options.h"
#include "engine/ModelGenerator.h"
#include "heuristics/DecisionHeuristic.h"
#include "model/DependencyGraph.h"

namespace {

void line(std::ostream& out, const char* label, const std::string& value) {
    std::string text = "  ";
    text += label;
    if (text.size() < 26) text.append(26 - text.size(), ' ');
    out << text << ": " << value << '\n';
}

std::string number(std::uint64_t n) { return std::to_string(n); }

std::string seconds(Statistics::Clock::duration d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f s", std::chrono::duration<double>(d).count());
    return buffer;
}

bool isSet(Statistics::Clock::time_point t) { return t.time_since_epoch().count() != 0; }

std::string demangled(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name != nullptr ? name : type.name();
    std::free(name);
    return result;
}

const char* deletionPolicyName(int policy) {
    switch (policy) {
        case 1: return "1 (after an answer set is found)";
        case 2: return "2 (never)";
        case 3: return "3 (on restarts, growing limit)";
        case 0: return "0 (after learning)";
        default: return "4 (keep the best by quality and activity)";
    }
}

}  // namespace

void printProgramStatistics(const ModelGenerator& engine, int level, std::ostream& out) {
    const Program& program = engine.program;
    std::uint64_t named = 0, aggregateAtoms = 0;
    for (std::size_t i = 1; i < program.atoms.size(); ++i) {
        const Atom& atom = *program.atoms[i];
        if (!atom.name.empty()) ++named;
        if (atom.isAggregate()) ++aggregateAtoms;
    }
    std::uint64_t normal = 0, disjunctive = 0, constraints = 0, literals = 0;
    for (const VeskRule* rule : program.rules) {
        literals += rule->literals.size();
        if (rule->headSize == 0) ++constraints;
        else if (rule->headSize == 1) ++normal;
        else ++disjunctive;
    }
    std::uint64_t counts = 0, sums = 0;
    for (const Aggregate* aggregate : program.aggregates) {
        if (aggregate == program.weakConstraintAggregate) continue;
        if (aggregate->aggregateType == 10) ++counts;
        else ++sums;
    }
    std::uint64_t cyclic = 0, headCycleFree = 0;
    for (unsigned c = 0; program.components != nullptr && c < program.numberOfComponents; ++c) {
        if (!program.components[c].cyclic) continue;
        ++cyclic;
        if (program.components[c].headCycleFree) ++headCycleFree;
    }

    out << "Program\n";
    line(out, "Atoms", number(program.atoms.empty() ? 0 : program.atoms.size() - 1) + " (named " + number(named) +
                           ", aggregate " + number(aggregateAtoms) + ")");
    line(out, "Rules", number(program.rules.size()) + " (normal " + number(normal) + ", disjunctive " +
                           number(disjunctive) + ", constraints " + number(constraints) + ")");
    line(out, "Facts", number(program.trueSupportedAtoms.size()));
    line(out, "Choice rules", number(program.choiceRules.size()));
    line(out, "Aggregates", number(counts + sums) + " (count " + number(counts) + ", sum " + number(sums) + ")");
    line(out, "Weak constraints",
         number(program.weakConstraints.size()) + " (levels " + number(program.weakConstraintLevels.size()) + ")");
    line(out, "Components", number(program.numberOfComponents) + " (cyclic " + number(cyclic) +
                                ": head-cycle-free " + number(headCycleFree) + ", not head-cycle-free " +
                                number(cyclic - headCycleFree) + ")");
    line(out, "Tight", cyclic == 0 ? "yes" : "no");
    if (program.queryType >= 0) line(out, "Query", program.queryType == 0 ? "brave" : "cautious");
    if (level >= 2) {
        line(out, "Rule literals", number(literals));
        line(out, "Atoms true unsupported", number(program.trueUnsupportedAtoms.size()));
        line(out, "Atoms false", number(program.falseAtoms.size()));
        line(out, "All components HCF", program.allComponentsHeadCycleFree ? "yes" : "no");
    }
}

void printRunStatistics(const ModelGenerator& engine, int level, RunOutcome outcome, std::ostream& out) {
    const Statistics& s = engine.statistics;
    const Statistics::Clock::time_point end = Statistics::now();
    out << "Statistics\n";
    line(out, "Result", outcome == RunOutcome::Interrupted ? "interrupted" : "completed");
    printProgramStatistics(engine, level, out);

    out << "Search\n";
    line(out, "Decisions", number(s.decisions));
    line(out, "Conflicts", number(s.conflicts));
    line(out, "Restarts", number(s.restarts));
    line(out, "Learned constraints", number(s.learnedConstraints + s.loopFormulas + s.modelConstraints) +
                                         " (conflicts " + number(s.learnedConstraints) + ", loop formulas " +
                                         number(s.loopFormulas) + ", answer sets " + number(s.modelConstraints) + ")");
    line(out, "Deleted constraints", number(s.deletedConstraints));
    line(out, "Unfounded sets", number(s.unfoundedSets) + " (atoms " + number(s.unfoundedAtoms) + ")");
    line(out, "Model checks", number(s.modelChecks) + " (stable " + number(s.modelChecks - s.unstableModels) +
                                  ", unstable " + number(s.unstableModels) + ")");
    line(out, "Answer sets", number(s.answerSets));

    if (level >= 2) {
        out << "Heuristic\n";
        line(out, "Name", engine.decisionHeuristic != nullptr ? demangled(typeid(*engine.decisionHeuristic)) : "none");
        line(out, "Decisions true", number(s.trueDecisions));
        line(out, "Decisions false", number(s.decisions - s.trueDecisions));
        line(out, "Conflict notifications", number(s.heuristicNotifications));
        line(out, "Look-ahead probes", number(s.lookaheadProbes) + " (failed " + number(s.lookaheadFailed) + ")");
        out << "Policies\n";
        line(out, "Restarts", vesk::options.geometricRestarts
                                  ? "geometric, first after " + number(vesk::options.restartConflicts) + " conflicts"
                                  : "Luby, unit " + number(vesk::options.restartConflicts) + " conflicts");
        line(out, "Next restart after", number(engine.restartThreshold) + " conflicts");
        line(out, "Level-0 backjumps", number(s.unitLearned));
        line(out, "Deletion", deletionPolicyName(engine.deletionPolicy));
        line(out, "Deletion rounds", number(s.deletionRounds));
        if (engine.deletionPolicy == vesk::DELETE_BY_QUALITY)
            line(out, "Deletion limit", number(engine.qualityDeletionLimit) + " learned constraints");
        line(out, "Learned kept", number(engine.program.learnedConstraints.size()));
        char average[32];
        std::snprintf(average, sizeof average, "%.1f",
                      s.learnedConstraints == 0 ? 0.0
                                                : static_cast<double>(s.learnedLiterals) /
                                                      static_cast<double>(s.learnedConstraints));
        line(out, "Learned length (avg)", average);
        line(out, "Minimised literals", number(s.minimisedLiterals));
        std::snprintf(average, sizeof average, "%.1f",
                      s.learnedConstraints == 0 ? 0.0
                                                : static_cast<double>(s.learnedLevels) /
                                                      static_cast<double>(s.learnedConstraints));
        line(out, "Learned levels (avg)", average);
        line(out, "Partial model checks", vesk::options.partialModelCheckingOff ? "off"
                                                                                 : number(s.partialModelChecks));
        line(out, "Checker polarity", number(static_cast<std::uint64_t>(vesk::options.polarity)));
    }

    out << "Time\n";
    if (isSet(s.readDone)) line(out, "Reading", seconds(s.readDone - s.started));
    if (isSet(s.propagationStarted))
        line(out, "Initial propagation",
             seconds((isSet(s.searchStarted) ? s.searchStarted : end) - s.propagationStarted));
    if (isSet(s.searchStarted)) line(out, "Searching", seconds(end - s.searchStarted));
    line(out, "Total", seconds(end - s.started));

    struct rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) == 0) {
        char memory[48];
        std::snprintf(memory, sizeof memory, "%.1f MB", static_cast<double>(usage.ru_maxrss) / 1024.0);
        out << "Memory\n";
        line(out, "Peak resident", memory);
    }
    out.flush();
}
