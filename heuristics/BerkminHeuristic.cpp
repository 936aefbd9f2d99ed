#include "heuristics/BerkminHeuristic.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/Settings.h"
#include "engine/ModelGenerator.h"
#include "heuristics/LearnedConstraintScan.h"
#include "heuristics/UnrollScan.h"

BerkminHeuristic::BerkminHeuristic(ModelGenerator* engine, unsigned numberOfAtoms)
    : DecisionHeuristic(engine), numberOfAtoms(numberOfAtoms) {
    positiveActivity.reserve(numberOfAtoms);
    negativeActivity.reserve(numberOfAtoms);
    totalActivity.reserve(numberOfAtoms);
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
    totalActivity.push_back(0);
    positiveLiteralActivity.push_back(0);
    negativeLiteralActivity.push_back(0);
    positiveOccurrences.push_back(0);
    negativeOccurrences.push_back(0);
}

void BerkminHeuristic::computeOccurrencesForAtom(unsigned i) {
    const Atom& atom = *engine->program.atoms[i];
    positiveOccurrences[i] = atom.positiveBodyRules.size() + engine->constraintWatches[2 * i + 1].size() +
                             atom.getPositiveOccurrencesAggregates();
    negativeOccurrences[i] = atom.negativeBodyRules.size() + atom.headRules.size() +
                             engine->constraintWatches[2 * i].size() + atom.getNegativeOccurrencesAggregates();
}

void BerkminHeuristic::onProgramReduction() {
    for (unsigned i = 1; i < numberOfAtoms; ++i) computeOccurrencesForAtom(i);
    orderBuilt = false;  // the fallback ranks changed
}

inline void BerkminHeuristic::countActivity(unsigned atomId, bool isTrue) {
    if (atomId >= numberOfAtoms) return;
    ++totalActivity[atomId];
    if (isTrue) {
        ++positiveActivity[atomId];
        if (positiveLiteralActivity[atomId] != UINT_MAX) ++positiveLiteralActivity[atomId];
    } else {
        ++negativeActivity[atomId];
        if (negativeLiteralActivity[atomId] != UINT_MAX) ++negativeLiteralActivity[atomId];
    }
    if (orderBuilt && !orderStale && orderIndex[atomId] != NOT_IN_ORDER) siftUp(orderIndex[atomId]);
}

void BerkminHeuristic::onUIPComputationTraversal(unsigned atomId, bool isTrue) { countActivity(atomId, isTrue); }
void BerkminHeuristic::onLearnedVeskRule(unsigned atomId, bool isTrue) { countActivity(atomId, isTrue); }

void BerkminHeuristic::onReachedANumberOfConflicts() {
    unsigned* positive = positiveActivity.data();
    unsigned* negative = negativeActivity.data();
    for (unsigned i = 1; i < numberOfAtoms; ++i) {
        positive[i] >>= 2;
        negative[i] >>= 2;
        totalActivity[i] = positive[i] + negative[i];
    }
    // Order is kept where activities were distinct, but new ties are settled by id.
    orderStale = true;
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
    const unsigned* codes = nullptr;
    const Program& program = engine->program;
    VeskRule* rule = learnedScan.top(program.learnedConstraints, program.learnedConstraintsVersion, values,
                                     engine->atomLevels.data(), static_cast<unsigned>(vesk::settings.berkminParameter), first,
                                     codes);
    if (rule == nullptr) return false;

    const unsigned size = static_cast<unsigned>(rule->literals.size());
    const unsigned* total = totalActivity.data();
    unsigned best = codes[first] >> 1;
    // Scores are shifted by one so that an assigned atom (0) never ties.
    std::uint64_t bestScore = std::uint64_t(total[best]) + 1;
    std::vector<unsigned>& candidates = candidateScratch;
    candidates.clear();
    candidates.push_back(best);
    // The scan starts again at the first undefined literal: that atom is listed twice
    // while it keeps the best score.
    const bool cached = scanCacheValid && scanCacheCodes.size() == size &&
                        std::equal(scanCacheCodes.begin(), scanCacheCodes.end(), codes);
    if (!cached) {
        scanCacheCodes.assign(codes, codes + size);
        scanCachePositions.clear();
        for (unsigned i = first; i < size; ++i) scanCachePositions.push_back(i);
    }
    // Positions before `first` are assigned; the kept ones are those still undefined.
    unsigned* positions = scanCachePositions.data();
    const unsigned count = static_cast<unsigned>(scanCachePositions.size());
    unsigned kept = 0;
    unsigned k = 0;
    while (k < count && positions[k] < first) ++k;
    for (; k < count; ++k) {
        const unsigned i = positions[k];
        const unsigned id = codes[i] >> 1;
        const std::uint64_t mask = 0 - std::uint64_t(values[id] & 1u);
        positions[kept] = i;
        kept += static_cast<unsigned>(mask & 1u);
        const std::uint64_t score = (std::uint64_t(total[id]) + 1) & mask;
        if (score < bestScore) continue;
        if (score > bestScore) {
            best = id;
            bestScore = score;
            candidates.clear();
        }
        candidates.push_back(id);
    }
    scanCachePositions.resize(kept);
    scanCacheLevel = engine->currentLevel();
    scanCacheValid = true;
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

bool BerkminHeuristic::higherGlobalCounter() { return scanWindow(); }

bool BerkminHeuristic::scanWindow() {
    const unsigned top = topUndefined();
    choiceAtom = top;
    return top != 0 && activity(top) != 0;
}

void BerkminHeuristic::prepareOrder() {
    if (!orderBuilt) {
        const Interpretation& interpretation = getInterpretation();
        const unsigned n = numberOfAtoms < interpretation.size ? numberOfAtoms : interpretation.size;
        rank.assign(numberOfAtoms, 0);
        orderIndex.assign(numberOfAtoms, NOT_IN_ORDER);
        order.clear();
        order.reserve(numberOfAtoms);
        for (unsigned i = 1; i < n; ++i) {
            rank[i] = fallbackScore(i);
            if (truth::isUndefined(interpretation.values[i])) {
                orderIndex[i] = static_cast<unsigned>(order.size());
                order.push_back(i);
            }
        }
        orderBuilt = true;
        orderStale = true;
    }
    if (orderStale) {
        for (unsigned p = static_cast<unsigned>(order.size()) / 2; p-- > 0;) siftDown(p);
        orderStale = false;
    }
}

unsigned BerkminHeuristic::topUndefined() {
    prepareOrder();
    const unsigned* values = engine->interpretation.values;
    while (!order.empty()) {
        const unsigned top = order[0];
        if (truth::isUndefined(values[top])) return top;
        orderPopTop();
    }
    return 0;
}

void BerkminHeuristic::onUnroll(unsigned level) {
    learnedScan.onUnroll(level);
    if (level <= scanCacheLevel && level < engine->backtrackingStack.levelStarts.size()) scanCacheValid = false;
    if (!orderBuilt || lookaheadUnroll) return;
    heuristics::forEachAtomUndefinedAgain(engine->backtrackingStack, engine->interpretation, numberOfAtoms, level,
                                          [this](unsigned id) {
                                              if (orderIndex[id] == NOT_IN_ORDER) orderInsert(id);
                                          });
}

void BerkminHeuristic::orderInsert(unsigned id) {
    orderIndex[id] = static_cast<unsigned>(order.size());
    order.push_back(id);
    if (!orderStale) siftUp(orderIndex[id]);
}

void BerkminHeuristic::orderPopTop() {
    orderIndex[order[0]] = NOT_IN_ORDER;
    const unsigned last = order.back();
    order.pop_back();
    if (order.empty()) return;
    order[0] = last;
    orderIndex[last] = 0;
    siftDown(0);
}

void BerkminHeuristic::siftUp(unsigned position) {
    const unsigned id = order[position];
    while (position > 0) {
        const unsigned parent = (position - 1) / 2;
        if (!precedes(id, order[parent])) break;
        order[position] = order[parent];
        orderIndex[order[position]] = position;
        position = parent;
    }
    order[position] = id;
    orderIndex[id] = position;
}

void BerkminHeuristic::siftDown(unsigned position) {
    const unsigned id = order[position];
    const unsigned size = static_cast<unsigned>(order.size());
    for (;;) {
        unsigned child = 2 * position + 1;
        if (child >= size) break;
        if (child + 1 < size && precedes(order[child + 1], order[child])) ++child;
        if (!precedes(order[child], id)) break;
        order[position] = order[child];
        orderIndex[order[position]] = position;
        position = child;
    }
    order[position] = id;
    orderIndex[id] = position;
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
    engine->markChosen(atom.id);
    engine->setDecisionReason(atom);
    engine->pushAtomInStack(atom, value);
    const bool ok = engine->propagate();
    trail = engine->backtrackingStack.entries.size();
    // Every atom this undoes was undefined before the trial, so it is still in the order.
    lookaheadUnroll = true;
    engine->unrollOne();
    lookaheadUnroll = false;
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
