#include "heuristics/BerkminRandomHeuristic.h"

#include <climits>

#include "engine/Settings.h"
#include "engine/ModelGenerator.h"
#include "heuristics/LearnedConstraintScan.h"

BerkminRandomHeuristic::BerkminRandomHeuristic(ModelGenerator* engine, unsigned numberOfAtoms)
    : DecisionHeuristic(engine),
      positiveActivity(numberOfAtoms, 0),
      negativeActivity(numberOfAtoms, 0),
      positiveLiteralActivity(numberOfAtoms, 0),
      negativeLiteralActivity(numberOfAtoms, 0),
      numberOfAtoms(numberOfAtoms) {}

void BerkminRandomHeuristic::countActivity(unsigned atomId, bool isTrue) {
    if (atomId >= numberOfAtoms) return;
    if (isTrue) {
        ++positiveActivity[atomId];
        if (positiveLiteralActivity[atomId] != UINT_MAX) ++positiveLiteralActivity[atomId];
    } else {
        ++negativeActivity[atomId];
        if (negativeLiteralActivity[atomId] != UINT_MAX) ++negativeLiteralActivity[atomId];
    }
}

void BerkminRandomHeuristic::onUIPComputationTraversal(unsigned atomId, bool isTrue) { countActivity(atomId, isTrue); }
void BerkminRandomHeuristic::onLearnedVeskRule(unsigned atomId, bool isTrue) { countActivity(atomId, isTrue); }

void BerkminRandomHeuristic::onReachedANumberOfConflicts() {
    for (unsigned i = 1; i < numberOfAtoms; ++i) {
        positiveActivity[i] >>= 2;
        negativeActivity[i] >>= 2;
    }
}

void BerkminRandomHeuristic::makeAChoice() {
    if (pickLiteralFromLearnedConstraints()) return;
    choiceAtom = firstUndefinedAtom();
    choiceValue = truth::FALSE_VALUE;
}

bool BerkminRandomHeuristic::pickLiteralFromLearnedConstraints() { return topMostUndefinedLearnedConstraint(); }

bool BerkminRandomHeuristic::topMostUndefinedLearnedConstraint() {
    const unsigned* values = engine->interpretation.values;
    unsigned first = 0;
    const unsigned* codes = nullptr;
    const Program& program = engine->program;
    VeskRule* rule = learnedScan.top(program.learnedConstraints, program.learnedConstraintsVersion, values,
                                     engine->atomLevels.data(), static_cast<unsigned>(vesk::settings.berkminParameter), first,
                                     codes);
    if (rule == nullptr) return false;
    const unsigned size = static_cast<unsigned>(rule->literals.size());
    unsigned best = codes[first] >> 1;
    unsigned bestScore = positiveActivity[best] + negativeActivity[best];
    for (unsigned i = first + 1; i < size; ++i) {
        const unsigned id = codes[i] >> 1;
        if (!truth::isUndefined(values[id])) continue;
        const unsigned score = positiveActivity[id] + negativeActivity[id];
        if (score > bestScore) {
            bestScore = score;
            best = id;
        }
    }
    choiceAtom = best;
    choiceValue = negativeLiteralActivity[best] < positiveLiteralActivity[best] ? truth::TRUE_VALUE
                                                                                : truth::FALSE_VALUE;
    return true;
}
