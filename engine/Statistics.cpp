#include "engine/Statistics.h"

#include <sys/resource.h>

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <typeinfo>

#include "engine/Settings.h"
#include "engine/ModelGenerator.h"
#include "engine/DecisionHeuristic.h"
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

ProgramCounts countProgram(const ModelGenerator& engine) {
    const Program& program = engine.program;
    ProgramCounts c;
    c.atoms = program.atoms.empty() ? 0 : program.atoms.size() - 1;
    for (std::size_t i = 1; i < program.atoms.size(); ++i) {
        const Atom& atom = *program.atoms[i];
        if (!atom.name.empty()) ++c.named;
        if (atom.isAggregate()) ++c.aggregateAtoms;
    }
    c.rules = program.rules.size();
    for (const VeskRule* rule : program.rules) {
        c.ruleLiterals += rule->literals.size();
        if (rule->headSize == 0) ++c.constraints;
        else if (rule->headSize == 1) ++c.normal;
        else ++c.disjunctive;
    }
    c.facts = program.trueSupportedAtoms.size();
    c.choiceRules = program.choiceRules.size();
    for (const Aggregate* aggregate : program.aggregates) {
        if (aggregate == program.weakConstraintAggregate) continue;
        if (aggregate->aggregateType == 10) ++c.counts;
        else ++c.sums;
    }
    c.weakConstraints = program.weakConstraints.size();
    c.weakLevels = program.weakConstraintLevels.size();
    c.components = program.numberOfComponents;
    for (unsigned k = 0; program.components != nullptr && k < program.numberOfComponents; ++k) {
        if (!program.components[k].cyclic) continue;
        ++c.cyclic;
        if (program.components[k].headCycleFree) ++c.headCycleFree;
    }
    return c;
}

void printProgramStatistics(const ModelGenerator& engine, int level, std::ostream& out) {
    const Program& program = engine.program;
    const ProgramCounts c = countProgram(engine);
    out << "Program\n";
    line(out, "Atoms", number(c.atoms) + " (named " + number(c.named) + ", aggregate " + number(c.aggregateAtoms) + ")");
    line(out, "Rules", number(c.rules) + " (normal " + number(c.normal) + ", disjunctive " + number(c.disjunctive) +
                           ", constraints " + number(c.constraints) + ")");
    line(out, "Facts", number(c.facts));
    line(out, "Choice rules", number(c.choiceRules));
    line(out, "Aggregates", number(c.counts + c.sums) + " (count " + number(c.counts) + ", sum " + number(c.sums) + ")");
    line(out, "Weak constraints", number(c.weakConstraints) + " (levels " + number(c.weakLevels) + ")");
    line(out, "Components", number(c.components) + " (cyclic " + number(c.cyclic) + ": head-cycle-free " +
                                number(c.headCycleFree) + ", not head-cycle-free " +
                                number(c.cyclic - c.headCycleFree) + ")");
    line(out, "Tight", c.cyclic == 0 ? "yes" : "no");
    if (program.queryType >= 0) line(out, "Query", program.queryType == 0 ? "brave" : "cautious");
    if (level >= 2) {
        line(out, "Rule literals", number(c.ruleLiterals));
        line(out, "Atoms true unsupported", number(program.trueUnsupportedAtoms.size()));
        line(out, "Atoms false", number(program.falseAtoms.size()));
        line(out, "All components HCF", program.allComponentsHeadCycleFree ? "yes" : "no");
    }
}

void printRunStatistics(const ModelGenerator& engine, int level, RunOutcome outcome, int checkerPolarity,
                        std::ostream& out) {
    const Statistics& s = engine.statistics;
    const Statistics::Clock::time_point end = Statistics::now();
    out << "Statistics\n";
    line(out, "Result", outcome == RunOutcome::Interrupted ? "interrupted" : "completed");
    printProgramStatistics(engine, level, out);

    out << "Search\n";
    line(out, "Decisions", number(s.decisions));
    line(out, "Conflicts", number(s.conflicts));
    line(out, "Propagations", number(s.propagations));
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
        line(out, "Restarts", engine.settings.geometricRestarts
                                  ? "geometric, first after " + number(engine.settings.restartConflicts) + " conflicts"
                                  : "Luby, unit " + number(engine.settings.restartConflicts) + " conflicts");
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
        line(out, "Partial model checks", engine.settings.partialModelCheckingOff ? "off"
                                                                                 : number(s.partialModelChecks));
        line(out, "Checker polarity", number(static_cast<std::uint64_t>(checkerPolarity)));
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
