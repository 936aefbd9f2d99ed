// What the engine learns from an answer set: a blocking constraint over the decisions
// (enumeration), or a tighter bound on the weak-constraint sum (optimisation).
//
// The weak-constraint aggregate's sums and bound are 64-bit linear costs; every
// comparison here is unsigned 64-bit.

#include "engine/ModelGenerator.h"
#include "engine/DecisionHeuristic.h"

LearnedVeskRuleFromModel* ModelGenerator::insertConstraintFromModel(std::vector<unsigned>& atomIds) {
    const unsigned n = static_cast<unsigned>(atomIds.size());
    if (n == 0) return nullptr;
    LearnedVeskRuleFromModel* rule = new LearnedVeskRuleFromModel(n);
    const unsigned* values = interpretation.values;
    for (unsigned id : atomIds) {
        unsigned value = values[id];
        decisionHeuristic->onLearnedVeskRule(id, value == truth::TRUE_VALUE);
        rule->literals.push_back(Literal(program.atoms[id], truth::isTrue(value)));
    }
    rule->activity = 0.0;
    fileLearnedConstraint(*rule);  // activity = activityIncrement, with the rescaling rule
    return rule;
}

void ModelGenerator::learnRuleModelFound() {
    if (choices.empty()) return;
    modelFoundAtoms.clear();
    modelFoundAtoms.push_back(choices.back().first);
    for (std::size_t i = 0; i + 1 < choices.size(); ++i) modelFoundAtoms.push_back(choices[i].first);
    LearnedVeskRuleFromModel* rule = insertConstraintFromModel(modelFoundAtoms);
    modelFoundAtoms.clear();

    unrollOne();
    choices.pop_back();
    choiceLevels.pop_back();
    if (!choices.empty()) currentChoice = choices.back();

    // Every literal but the first records a decision still in force: the constraint is
    // unit on the last decision, which takes the other value.
    const Literal literal = rule->literals[rule->firstWatch];
    Atom& atom = *literal.getAtom();
    setReason(atom, Reason(rule));
    pushAtomInStack(atom, literal.isPositive() ? truth::FALSE_VALUE : truth::TRUE_VALUE);
    updateInterpretationWatch();
}

namespace {
// Weight of the heaviest literal that may still be undefined (the top of the window).
inline std::uint64_t heaviestUndefinedWeight(const Aggregate& aggregate) {
    return aggregate.literals.empty() ? 0 : aggregate.weights[aggregate.lastUndefinedPosition];
}
}  // namespace

std::uint64_t ModelGenerator::currentLinearCost() const {
    const Aggregate* aggregate = program.weakConstraintAggregate;
    return aggregate == nullptr ? 0 : aggregate->trueSum;
}

std::vector<std::int64_t> ModelGenerator::currentCost() const {
    return program.costVector(static_cast<std::int64_t>(currentLinearCost()));
}

void ModelGenerator::imposeCostBound(const std::vector<std::int64_t>& costs, bool atMost) {
    const std::uint64_t bound = program.linearCostBound(costs, atMost);
    if (bound < pendingCostBound) pendingCostBound = bound;
}

bool ModelGenerator::applyPendingCostBound() {
    const std::uint64_t bound = pendingCostBound;
    pendingCostBound = UINT64_MAX;
    const Aggregate* aggregate = program.weakConstraintAggregate;
    if (aggregate == nullptr) {
        // Every answer set costs the same (linear cost 0): a bound of 0 leaves none.
        if (bound == 0) costBoundExhausted = true;
        return bound != 0;
    }
    if (bound >= aggregate->lowerBound) return true;
    if (!tightenCostBound(bound)) {
        costBoundExhausted = true;
        return false;
    }
    return true;
}

bool ModelGenerator::updateAggregateRepresentingWeakConstraints() {
    // Later answer sets must be strictly cheaper.
    return tightenCostBound(currentLinearCost());
}

bool ModelGenerator::tightenCostBound(std::uint64_t bound) {
    Aggregate* aggregate = program.weakConstraintAggregate;
    if (aggregate == nullptr) return false;

    // The bound is not on the undo stack: it only ever decreases.
    if (bound < aggregate->lowerBound) aggregate->lowerBound = bound;
    if (choices.empty()) return aggregate->trueSum < aggregate->lowerBound && propagateCostBound();

    while (aggregate->trueSum >= aggregate->lowerBound && !choices.empty()) {
        unrollOne();
        choices.pop_back();
        choiceLevels.pop_back();
    }

    while (!choices.empty() &&
           aggregate->trueSum + heaviestUndefinedWeight(*aggregate) >= aggregate->lowerBound) {
        unrollOne();
        choices.pop_back();
        choiceLevels.pop_back();
    }
    if (!choices.empty()) currentChoice = choices.back();

    if (aggregate->trueSum >= aggregate->lowerBound) return false;
    return propagateCostBound();
}

bool ModelGenerator::propagateCostBound() {
    aggregateIsFalse(*program.weakConstraintAggregate);
    updateInterpretationWatch();
    return true;
}
