#include "heuristics/BerkminHeuristic.h"

#include <climits>

#include "driver/options.h"
#include "engine/ModelGenerator.h"
#include "heuristics/LearnedConstraintScan.h"

BerkminHeuristic::BerkminHeuristic(ModelGenerator* engine, unsigned numberOfAtoms)
    : DecisionHeuristic(engine), numberOfAtoms(numberOfAtoms) {
    positiveActivity.reserve(numberOfAtoms);
    negativeActivity.reserve(numberOfAtoms);
    positiveLiteralActivity.reserve(numberOfAtoms);
    negativeLiteralActivity.reserve(numberOfAtoms);
    positiveOccurrences.reserve(numberOfAtoms);
    negativeOccurrences.reserve(numberOfAtoms);
    candidateScratch.reserve(16);
    pushElement();
    for (unsigned i = 1; i < numberOfAtoms; ++i) {
        pushElement();
        // Not virtual here: a subclass is not constructed yet.
        BerkminHeuristic::computeOccurrencesForAtom(i);
    }
}

void BerkminHeuristic::pushElement() {
    positiveActivity.push_back(0);
    negativeActivity.push_back(0);
    positiveLiteralActivity.push_back(0);
    negativeLiteralActivity.push_back(0);
    positiveOccurrences.push_back(0);
    negativeOccurrences.push_back(0);
}

void BerkminHeuristic::computeOccurrencesForAtom(unsigned i) {
    const Atom& atom = *engine->program.atoms[i];
    positiveOccurrences[i] = atom.positiveBodyRules.size() + atom.positiveWatchingConstraints.size() +
                             atom.getPositiveOccurrencesAggregates();
    negativeOccurrences[i] = atom.negativeBodyRules.size() + atom.headRules.size() +
                             atom.negativeWatchingConstraints.size() + atom.getNegativeOccurrencesAggregates();
}

void BerkminHeuristic::onProgramReduction() {
    for (unsigned i = 1; i < numberOfAtoms; ++i) computeOccurrencesForAtom(i);
}

inline void BerkminHeuristic::countActivity(unsigned atomId, bool isTrue) {
    if (atomId >= numberOfAtoms) return;
    if (isTrue) {
        ++positiveActivity[atomId];
        if (positiveLiteralActivity[atomId] != UINT_MAX) ++positiveLiteralActivity[atomId];
    } else {
        ++negativeActivity[atomId];
        if (negativeLiteralActivity[atomId] != UINT_MAX) ++negativeLiteralActivity[atomId];
    }
}

void BerkminHeuristic::onUIPComputationTraversal(unsigned atomId, bool isTrue) { countActivity(atomId, isTrue); }
void BerkminHeuristic::onLearnedVeskRule(unsigned atomId, bool isTrue) { countActivity(atomId, isTrue); }

void BerkminHeuristic::onReachedANumberOfConflicts() {
    unsigned* positive = positiveActivity.data();
    unsigned* negative = negativeActivity.data();
    for (unsigned i = 1; i < numberOfAtoms; ++i) {
        positive[i] >>= 2;
        negative[i] >>= 2;
    }
}

void BerkminHeuristic::makeAChoice() {
    if (pickLiteralFromLearnedConstraints()) return;
    if (pickLiteralWithActivity()) return;
    pickLiteralWithNoActivity();
}

bool BerkminHeuristic::pickLiteralFromLearnedConstraints() { return topMostUndefinedLearnedConstraint(); }

bool BerkminHeuristic::topMostUndefinedLearnedConstraint() {
    const unsigned* values = engine->interpretation.values;
    unsigned first = 0;
    VeskRule* rule = heuristics::topMostOpenLearnedConstraint(
        engine->program.learnedConstraints, values, static_cast<unsigned>(vesk::options.berkminParameter), first);
    if (rule == nullptr) return false;

    const Literal* literals = rule->literals.data();
    const unsigned size = static_cast<unsigned>(rule->literals.size());
    unsigned best = literals[first].getAtom()->id;
    unsigned bestScore = activity(best);
    std::vector<unsigned>& candidates = candidateScratch;
    candidates.clear();
    candidates.push_back(best);
    // The scan starts again at the first undefined literal: that atom is listed twice
    // while it keeps the best score.
    for (unsigned i = first; i < size; ++i) {
        const unsigned id = literals[i].getAtom()->id;
        if (!truth::isUndefined(values[id])) continue;
        const unsigned score = activity(id);
        if (score > bestScore) {
            best = id;
            bestScore = score;
            candidates.clear();
            candidates.push_back(id);
        } else if (score == bestScore) {
            candidates.push_back(id);
        }
    }
    if (candidates.size() >= 2 && tieBreak(candidates)) return true;
    choiceAtom = best;
    choiceValue = polarityByLiteralActivity(best);
    return true;
}

bool BerkminHeuristic::tieBreak(std::vector<unsigned>& candidates) {
    unsigned bestK = 0, bestM = 0;
    unsigned kAtom = 0, mAtom = 0;
    for (unsigned c : candidates) {
        const Atom& atom = *engine->program.atoms[c];
        unsigned k = 0, m = 0;
        for (const VeskRule* rule : atom.negativeBodyRules)
            if (rule->supportStatus != 3 && rule->supportStatus != 7) ++k;
        for (const VeskRule* rule : atom.headRules)
            if (rule->supportStatus == 1) ++k;
        for (const VeskRule* rule : atom.positiveBodyRules)
            if (rule->supportStatus != 3 && rule->supportStatus != 7) ++m;
        if (m > bestM) {
            bestM = m;
            mAtom = c;
        }
        if (k > bestK) {
            bestK = k;
            kAtom = c;
        }
    }
    if (mAtom == 0 && kAtom == 0) return false;
    if (bestK < bestM) {
        choiceAtom = mAtom;
        choiceValue = truth::FALSE_VALUE;
    } else {
        choiceAtom = kAtom;
        choiceValue = truth::TRUE_VALUE;
    }
    return true;
}

bool BerkminHeuristic::higherGlobalCounter() {
    return scanWindow([this](unsigned i) { return occurrences(i); });
}

bool BerkminHeuristic::pickLiteralWithActivity() {
    if (!higherGlobalCounter()) return false;
    choosePolarity(*engine->program.atoms[choiceAtom]);
    return true;
}

void BerkminHeuristic::doMostOccurrences() {
    if (choiceAtom == 0 || choiceAtom >= numberOfAtoms) choiceAtom = firstUndefinedAtom();
    choiceValue = choiceAtom < numberOfAtoms ? polarityByOccurrences(choiceAtom) : truth::FALSE_VALUE;
}

void BerkminHeuristic::pickLiteralWithNoActivity() { doMostOccurrences(); }

bool BerkminHeuristic::tryValue(Atom& atom, unsigned value, std::size_t& trail) {
    engine->nextLevel();
    engine->backtrackingStack.push(&atom.chosen);
    atom.chosen = 1;
    engine->setDecisionReason(atom);
    engine->pushAtomInStack(atom, value);
    const bool ok = engine->propagate();
    trail = engine->backtrackingStack.entries.size();
    engine->unrollOne();
    return ok;
}

void BerkminHeuristic::choosePolarity(Atom& atom) {
    const unsigned r = polarityByOccurrences(atom.id);
    const unsigned s = r == truth::TRUE_VALUE ? truth::FALSE_VALUE : truth::TRUE_VALUE;
    std::size_t trailS = 0, trailR = 0;
    // A polarity whose propagation fails is taken: conflict analysis learns from it.
    if (!tryValue(atom, s, trailS)) {
        choiceValue = s;
        return;
    }
    if (!tryValue(atom, r, trailR)) {
        choiceValue = r;
        return;
    }
    choiceValue = trailR < trailS ? s : r;
}
