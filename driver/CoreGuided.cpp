// Core-guided optimisation: the cost literals of the most important level are assumed not to
// cost; each core of violated assumptions raises the level's lower bound by its least weight
// and is relaxed, until the assumptions hold in an answer set, which is then optimal for the
// level. The level's remaining assumptions become constraints, and the next level follows.
//
// A core C with least weight w is relaxed by a count over its cost literals: every answer set
// makes at least one of them cost, so w * count(C) = w + w * sum_k [count(C) >= k] for k >= 2.
// The literal "count >= 2" becomes an assumption of weight w; when it is itself in a core,
// "count >= 3" joins with that core's least weight, and so on (the outputs of a count are
// made when first needed).
//
// The engine cannot grow its atoms during a search: every new count is added to the program
// as it is read again, and the search starts over on the extended program. What the search
// before learned comes with it as constraints: the short learned constraints and the values
// of level 0, over the atoms the reader made and those of the counts made before.

#include "driver/CoreGuided.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "checker/ModelChecker.h"
#include "driver/ProgramInput.h"
#include "driver/SearchParts.h"
#include "driver/options.h"
#include "engine/AnswerSink.h"
#include "engine/ModelGenerator.h"
#include "engine/SearchCompanion.h"
#include "input/ProgramBuilder.h"
#include "model/LearnedVeskRule.h"
#include "model/Program.h"
#include "model/WeakConstraint.h"

namespace vesk {

bool coreGuidedApplies(const ModelGenerator& engine) {
    const Program& program = engine.program;
    if (options.optStrategy != OptStrategy::CoreGuided || options.optMode != OptMode::Opt) return false;
    if (program.errorFromGrounding || program.queryAnsweredByGrounding || options.printProgram) return false;
    return program.queryType == -1 && !program.weakConstraintLevels.empty() && program.atoms.size() > 1;
}

namespace {

// The longest learned constraint kept for the searches after a relaxation.
constexpr unsigned KEPT_SIZE_LIMIT = 24;

// A literal assumed not to cost: the atom with `value`; costs `weight` while violated.
// An output's atom is known once the program is read again: `atom` is refreshed from it.
struct Soft {
    unsigned atom;
    unsigned value;
    std::uint64_t weight;
    int output;  // the output of a count this is, -1 for a cost literal of the input
};

// The output "count >= bound" of a count over the literals that cost in a core, given by
// (atom, positive) of the outputs made before or of the input.
struct Output {
    std::vector<std::pair<int, bool>> literals;  // (output, positive); output -1: `atoms` holds the atom
    std::vector<unsigned> atoms;
    unsigned bound;
    unsigned atom = 0;           // in the program read last
    unsigned aggregateAtom = 0;  // the count's own atom, in the program read last
};

class CoreGuidedRun {
public:
    CoreGuidedRun(ModelGenerator& first, AnswerSink& sink, SearchCompanion* companion, const Options& configured)
        : first(first), sink(sink), companion(companion), configured(configured) {}
    ModelGenerator& run();

private:
    ModelGenerator& first;
    AnswerSink& sink;
    SearchCompanion* companion;
    const Options& configured;   // what the searches after a relaxation run with
    std::unique_ptr<ModelGenerator> engine;  // the current search when it is not `first`
    std::unique_ptr<ModelChecker> checker;
    std::vector<Output> outputs;  // in the order they are made
    std::vector<Soft> fixed;      // literals that must hold
    // What the searches before learned over the atoms of the input, kept as constraints of
    // the programs read after: each holds in every answer set of the program without the
    // assumptions, and the counts and fixed literals added since only take answer sets away.
    // A literal's reference is an atom of the input below inputAtoms, else inputAtoms + 2i for
    // the atom of output i and inputAtoms + 2i + 1 for its count.
    std::vector<std::vector<std::pair<unsigned, bool>>> kept;  // (reference, positive) of each constraint
    unsigned inputAtoms = 0;        // atoms below this id mean the same in every reading
    std::vector<char> unitKept;     // by atom of the input: its value is kept
    std::uint64_t printedCost = 0;
    // The linear cost the levels settled so far add to every answer set, and the bound the
    // cores proved on the level in hand (in its own weights).
    std::uint64_t settledCost = 0, levelBound = 0;
    std::uint64_t answerSets = 0, conflicts = 0, decisions = 0;
    bool printed = false;

    // Adds the counts, their outputs and the fixed literals to a program being read.
    void extend(ProgramBuilder& builder);
    // A new search over the extended program.
    ModelGenerator& restart();
    // Keeps what `search` learned over the atoms of the input.
    void keepLearned(const ModelGenerator& search);
    unsigned atomOf(const Soft& soft) const { return soft.output < 0 ? soft.atom : outputs[static_cast<std::size_t>(soft.output)].atom; }
    void print(ModelGenerator& search);
    // Relaxes a core of the level's assumptions; returns the least weight of its literals,
    // by which the level's bound rises.
    std::uint64_t relax(std::vector<Soft>& level, const std::vector<unsigned>& core);
    // The run's totals on the engine that closes it.
    ModelGenerator& close(ModelGenerator& search);
};

void CoreGuidedRun::extend(ProgramBuilder& builder) {
    for (Output& output : outputs) {
        const unsigned aggregateAtom = builder.addAuxAggregateAtomGreater();
        output.aggregateAtom = aggregateAtom;
        output.atom = builder.addAuxAtomForWeakConstraint();
        Aggregate* aggregate = builder.startAggregateCount(aggregateAtom, output.bound, 4294967295u,
                                                          static_cast<unsigned>(output.literals.size()));
        for (std::size_t i = 0; i < output.literals.size(); ++i) {
            const int from = output.literals[i].first;
            const unsigned atom = from < 0 ? output.atoms[i] : outputs[static_cast<std::size_t>(from)].atom;
            builder.addAtomInTheAggregate(static_cast<int>(atom), output.literals[i].second ? 1 : -1, aggregate,
                                          static_cast<unsigned>(i));
        }
        builder.endAggregateCount(aggregate);
        // atom :- aggregate: its only support, so the two are equivalent.
        VeskRule* rule = builder.startVeskRule(2, 1);
        builder.addHeadAtom(rule, output.atom);
        builder.addBodyLiteral(rule, aggregateAtom, true);
        builder.endVeskRule(rule);
    }
    for (const Soft& literal : fixed) {
        VeskRule* rule = builder.startVeskRule(1, 0);
        builder.addBodyLiteralInConstraint(rule, atomOf(literal), literal.value != truth::TRUE_VALUE);
        builder.endVeskRule(rule);
    }
    for (const std::vector<std::pair<unsigned, bool>>& constraint : kept) {
        VeskRule* rule = builder.startVeskRule(static_cast<unsigned>(constraint.size()), 0);
        for (const std::pair<unsigned, bool>& literal : constraint) {
            unsigned atom = literal.first;
            if (atom >= inputAtoms) {
                const Output& output = outputs[(atom - inputAtoms) / 2];
                atom = (atom - inputAtoms) % 2 == 0 ? output.atom : output.aggregateAtom;
            }
            builder.addBodyLiteralInConstraint(rule, atom, literal.second);
        }
        builder.endVeskRule(rule);
    }
}

void CoreGuidedRun::keepLearned(const ModelGenerator& search) {
    const Program& program = search.program;
    // The values of level 0 follow from the program; an atom without rules is left out: it
    // may be a complement merged into its atom, which a later reading keeps as it is.
    for (unsigned atom = 1; atom < inputAtoms; ++atom) {
        const Atom& a = *program.atoms[atom];
        if (a.headRules.empty() && a.headChoiceRules.empty()) continue;
        if (unitKept[atom] == 0 && search.atomLevels[atom] == 0 && search.interpretation.values[atom] != truth::UNDEFINED) {
            kept.push_back({{atom, search.interpretation.values[atom] != truth::TRUE_VALUE}});
            unitKept[atom] = 1;
        }
    }
    // The outputs' atoms in the program `search` read, by id.
    std::vector<unsigned> reference(program.atoms.size(), 0);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const Output& output = outputs[i];
        if (output.atom == 0) continue;  // made after this reading
        reference[output.atom] = inputAtoms + 2 * static_cast<unsigned>(i);
        reference[output.aggregateAtom] = inputAtoms + 2 * static_cast<unsigned>(i) + 1;
    }
    std::vector<std::pair<unsigned, bool>> constraint;
    for (auto node = program.learnedConstraints.first(); node != nullptr; node = node->next) {
        VeskRule& rule = *node->element;
        if (rule.isLearned() && static_cast<LearnedVeskRule&>(rule).isLearnedFromModel()) continue;
        // A long constraint costs its watches in every later search and seldom propagates.
        if (rule.getSize() > KEPT_SIZE_LIMIT) continue;
        constraint.clear();
        bool known = true;
        for (unsigned i = 0; i < rule.getSize() && known; ++i) {
            const Literal& literal = *rule.getRuleBodyLiteral(i);
            const unsigned atom = literal.getAtomId();
            // A literal of level 0 is left out when it holds, and the constraint when it does
            // not: a complement merged into its atom is false there, not so in a later reading.
            if (search.atomLevels[atom] == 0 && search.interpretation.values[atom] != truth::UNDEFINED) {
                known = (search.interpretation.values[atom] == truth::TRUE_VALUE) == literal.isPositive();
                continue;
            }
            const unsigned to = atom < inputAtoms ? atom : reference[atom];
            known = to != 0;
            constraint.emplace_back(to, literal.isPositive());
        }
        if (known && !constraint.empty()) kept.push_back(constraint);
    }
}

ModelGenerator& CoreGuidedRun::restart() {
    ModelGenerator& previous = engine ? *engine : first;
    answerSets += previous.statistics.answerSets;
    conflicts += previous.statistics.conflicts;
    decisions += previous.statistics.decisions;
    keepLearned(previous);
    // One engine at a time besides `first`: the old one goes before the new one is made.
    engine.reset();
    checker.reset();
    engine.reset(new ModelGenerator([this](Program& program) { readExtendedInputProgram(program, [this](ProgramBuilder& b) { extend(b); }); },
                                    configured));
    checker.reset(new ModelChecker(&engine->program, configured.polarity));
    fitSearchParts(*engine, configured.heuristic, configured, sink, *checker);
    // Polled as the first engine is: the search in a parallel run's main process tends to
    // the other searches there (and a stop reaches it from them).
    engine->companion = companion;
    return *engine;
}

void CoreGuidedRun::print(ModelGenerator& search) {
    const std::uint64_t cost = search.currentLinearCost();
    if (printed && cost >= printedCost) return;
    printed = true;
    printedCost = cost;
    search.noteAnswerSet();
    if (companion != nullptr) companion->answerSetBegins();
    sink.answerSet(search.interpretation, search.program);
    sink.onAnswerSetFoundWithWeakConstraint(search.interpretation, search.program);
    // An answer set the first propagation decides (no decision: nothing was left open) comes
    // as branch and bound prints it, without the separator: the output of a parallel run
    // does not depend on which search reported it first.
    if (search.statistics.decisions != 0) sink.onAnswerSetDone();
    else sink.flushAnswerSet();
    if (companion != nullptr) companion->answerSetEnds(cost);
}

std::uint64_t CoreGuidedRun::relax(std::vector<Soft>& level, const std::vector<unsigned>& core) {
    // The least weight of its literals is the bound's rise.
    auto inCore = [&](const Soft& soft) { return std::find(core.begin(), core.end(), atomOf(soft)) != core.end(); };
    std::uint64_t least = UINT64_MAX;
    for (const Soft& soft : level)
        if (inCore(soft)) least = std::min(least, soft.weight);
    Output relaxed;
    relaxed.bound = 2;
    std::vector<Soft> next;
    std::vector<Output> made;
    for (const Soft& soft : level) {
        if (!inCore(soft)) {
            next.push_back(soft);
            continue;
        }
        relaxed.literals.emplace_back(soft.output, soft.value == truth::FALSE_VALUE);
        relaxed.atoms.push_back(soft.output < 0 ? soft.atom : 0);
        if (soft.weight > least) next.push_back(Soft{soft.atom, soft.value, soft.weight - least, soft.output});
        // The next output of a count in the core takes the core's weight.
        if (soft.output >= 0) {
            const Output& before = outputs[static_cast<std::size_t>(soft.output)];
            if (before.bound < before.literals.size()) {
                Output further = before;
                ++further.bound;
                further.atom = further.aggregateAtom = 0;  // made at the next reading
                made.push_back(std::move(further));
            }
        }
    }
    if (relaxed.literals.size() >= 2) made.push_back(std::move(relaxed));
    for (Output& output : made) {
        outputs.push_back(std::move(output));
        next.push_back(Soft{0, truth::FALSE_VALUE, least, static_cast<int>(outputs.size() - 1)});
    }
    level = std::move(next);
    return least;
}

ModelGenerator& CoreGuidedRun::close(ModelGenerator& search) {
    search.statistics.answerSets += answerSets;
    search.statistics.conflicts += conflicts;
    search.statistics.decisions += decisions;
    return search;
}

ModelGenerator& CoreGuidedRun::run() {
    const Program& program = first.program;
    // The cost literals of every level, most important level first; a negative weight costs
    // while its literal is false.
    const std::size_t levels = program.weakConstraintLevels.size();
    std::vector<std::vector<Soft>> softs(levels);
    for (const WeakConstraint* constraint : program.weakConstraints) {
        if (constraint->weight == 0) continue;
        const std::size_t position =
            std::lower_bound(program.weakConstraintLevels.begin(), program.weakConstraintLevels.end(), constraint->level) -
            program.weakConstraintLevels.begin();
        const bool negative = constraint->weight < 0;
        const std::uint64_t weight = negative ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(constraint->weight))
                                              : static_cast<std::uint64_t>(constraint->weight);
        softs[levels - 1 - position].push_back(
            Soft{constraint->getAuxAtom()->id, negative ? truth::TRUE_VALUE : truth::FALSE_VALUE, weight, -1});
    }

    sink.onSearchStart();
    ModelGenerator* search = &first;
    // The atoms the reader made: preparing the program appends the cost aggregate's atom first,
    // and every reading after adds the counts before it.
    inputAtoms = program.weakConstraintAggregate != nullptr ? program.weakConstraintAggregate->aggregateAtomId : 0;
    unitKept.assign(inputAtoms, 0);
    bool fresh = true;
    for (std::size_t index = 0; index < levels; ++index) {
        std::vector<Soft>& level = softs[index];
        // A unit of the level in hand in the linear cost.
        const std::uint64_t unit = static_cast<std::uint64_t>(program.levelMultipliers[levels - 1 - index]);
        levelBound = 0;
        for (;;) {
            // The optimum is known once some search found an answer set as cheap as the bound
            // proven here: the run ends as when this search finds it, before the next reading.
            if (companion != nullptr && printed &&
                companion->cheapestCostElsewhere() <= settledCost + levelBound * unit) {
                sink.optimum();
                return close(*search);
            }
            if (!fresh) search = &restart();
            fresh = false;
            search->assumptions.clear();
            for (const Soft& soft : level) search->assumptions.emplace_back(atomOf(soft), soft.value);
            const ModelGenerator::AssumptionOutcome outcome = search->solveUnderAssumptions();
            if (outcome == ModelGenerator::AssumptionOutcome::Interrupted) return close(*search);
            if (outcome == ModelGenerator::AssumptionOutcome::OptimumElsewhere) {
                sink.optimum();
                return close(*search);
            }
            if (outcome == ModelGenerator::AssumptionOutcome::NoAnswerSet) {
                // The program without its assumptions has no answer set: the levels fixed
                // before had one, so this is the first search.
                if (!printed) sink.incoherent();
                return close(*search);
            }
            print(*search);
            const std::vector<std::vector<unsigned>>& cores = search->assumptionCores;
            if (cores.empty()) {
                // Every assumption holds: the answer set is optimal for the level.
                fixed.insert(fixed.end(), level.begin(), level.end());
                break;
            }
            // Disjoint cores: each raises the bound by its least weight and is relaxed.
            for (const std::vector<unsigned>& core : cores) levelBound += relax(level, core);
            // Every answer set costs more on a settled level (which no cost of the levels
            // below makes up for) or costs the level in hand at least its bound.
            if (companion != nullptr) companion->costLowerBoundProven(settledCost + levelBound * unit);
        }
        settledCost += levelBound * unit;
    }
    sink.optimum();
    return close(*search);
}

}  // namespace

ModelGenerator& runCoreGuided(ModelGenerator& first, AnswerSink& sink, SearchCompanion* companion,
                              const Options& configured) {
    static std::unique_ptr<CoreGuidedRun> run;
    run.reset(new CoreGuidedRun(first, sink, companion, configured));
    return run->run();
}

}  // namespace vesk
