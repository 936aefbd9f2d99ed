/*
 * Picks the next atom to decide and its truth value, leaving them in choiceAtom and choiceValue.
 * makeAChoice() first looks for an undefined literal in a learned constraint, then takes the top
 * of an activity order and settles its polarity by lookahead, and last falls back to occurrence
 * counts. Conflict callbacks raise and decay the activities. The order is built lazily and may
 * hold assigned atoms, which are popped when they reach the top, so onUnroll() has to put atoms
 * back as they become undefined.
 */
#include "heuristics/BerkminHeuristic.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "heuristics/Lookahead.h"

BerkminHeuristic::BerkminHeuristic(SearchView& search, const vesk::HeuristicSettings& settings)
    : DecisionHeuristic(search),
      numberOfAtoms(search.atomCount()),
      counts(numberOfAtoms),
      positiveOccurrences(numberOfAtoms, 0),
      negativeOccurrences(numberOfAtoms, 0),
      settings(settings) {
    candidateScratch.reserve(16);
    for (unsigned i = 1; i < numberOfAtoms; ++i) computeOccurrencesForAtom(i);
}

// A head occurrence counts on the negative side, together with the negative bodies: 2 negative
// bodies, 1 head, 3 constraints watching the false side and no aggregates give 6.
void BerkminHeuristic::computeOccurrencesForAtom(unsigned i) {
    const Atom& atom = search.atom(i);
    positiveOccurrences[i] = atom.positiveBodyRules.size() + search.watchingConstraints(i, true).size() +
                             atom.getPositiveOccurrencesAggregates();
    negativeOccurrences[i] = atom.negativeBodyRules.size() + atom.headRules.size() +
                             search.watchingConstraints(i, false).size() + atom.getNegativeOccurrencesAggregates();
}

void BerkminHeuristic::onProgramReduction() {
    for (unsigned i = 1; i < numberOfAtoms; ++i) computeOccurrencesForAtom(i);
    orderBuilt = false;  // the fallback ranks changed
}

inline void BerkminHeuristic::countActivity(unsigned atomId, bool isTrue) {
    if (!counts.count(atomId, isTrue)) return;
    // A stale order is not repaired here, because prepareOrder() heapifies all of it before the
    // next use.
    if (orderBuilt && !orderStale && order.contains(atomId)) order.moveUp(atomId);
}

void BerkminHeuristic::onUIPComputationTraversal(unsigned atomId, bool isTrue) { countActivity(atomId, isTrue); }
void BerkminHeuristic::onLearnedVeskRule(unsigned atomId, bool isTrue) { countActivity(atomId, isTrue); }

void BerkminHeuristic::onReachedANumberOfConflicts() {
    counts.decay();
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
    unsigned first = 0;
    const unsigned* codes = nullptr;
    VeskRule* rule = learnedScan.top(search, static_cast<unsigned>(settings.berkminParameter), first, codes);
    if (rule == nullptr) return false;
    const unsigned* values = search.values();

    const unsigned size = static_cast<unsigned>(rule->literals.size());
    const unsigned* total = counts.total.data();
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
        // All ones when the low bit of the value is set (undefined), otherwise 0. An undefined
        // atom with total 7 scores 8 and an assigned one 0, without a branch.
        const std::uint64_t mask = 0 - std::uint64_t(values[id] & 1u);
        // Compacts in place: the write is unconditional, but kept advances only for an undefined
        // atom, so the next write replaces an assigned one. As kept never passes k, no unread
        // position is lost.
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
    scanCacheLevel = search.decisionLevel();
    scanCacheValid = true;
    // With totals 5 and 3 the first atom is listed twice, so tieBreak() decides although it is the
    // sole best. With 3 and 5 the list is cleared and holds one entry, and the polarity comes from
    // the counters.
    if (candidates.size() >= 2 && tieBreak(candidates)) return true;
    choiceAtom = best;
    choiceValue = counts.polarity(best);
    return true;
}

// For each candidate, m counts the rules with it in the positive body and k those with it in the
// negative body, both without the ones where supportsNone() holds; k also counts its head rules
// with status SUPPORT_ONE_HEAD. The larger maximum decides: with (m, k) of (3, 1) and (1, 2), 3
// beats 2 and the first atom is made false. Equal maxima go to the k side, and equal candidates to
// the earlier one.
bool BerkminHeuristic::tieBreak(std::vector<unsigned>& candidates) {
    unsigned bestK = 0, bestM = 0;
    unsigned kAtom = 0, mAtom = 0;
    for (unsigned c : candidates) {
        const Atom& atom = search.atom(c);
        unsigned k = 0, m = 0;
        for (const VeskRule* rule : atom.negativeBodyRules)
            if (!rule->supportsNone()) ++k;
        for (const VeskRule* rule : atom.headRules)
            if (rule->supportStatus == VeskRule::SUPPORT_ONE_HEAD) ++k;
        for (const VeskRule* rule : atom.positiveBodyRules)
            if (!rule->supportsNone()) ++m;
        if (m > bestM) {
            bestM = m;
            mAtom = c;
        }
        if (k > bestK) {
            bestK = k;
            kAtom = c;
        }
    }
    // Atom ids start at 1, so 0 means that no candidate scored. The caller then keeps its own best
    // atom.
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
    // Stored even when the result is false: doMostOccurrences() then starts from this atom, or
    // looks for another if it is 0.
    choiceAtom = top;
    return top != 0 && activity(top) != 0;
}

void BerkminHeuristic::prepareOrder() {
    if (!orderBuilt) {
        // Atoms past the value array are left out, so that isUndefined() is not asked about them.
        const unsigned n = numberOfAtoms < search.valueCount() ? numberOfAtoms : search.valueCount();
        rank.assign(numberOfAtoms, 0);
        order.reset(numberOfAtoms);
        for (unsigned i = 1; i < n; ++i) {
            rank[i] = fallbackScore(i);
            if (search.isUndefined(i)) order.pushUnordered(i);
        }
        orderBuilt = true;
        // The atoms were pushed without ordering, so the heapify below is due in any case.
        orderStale = true;
    }
    if (orderStale) {
        order.heapify();
        orderStale = false;
    }
}

unsigned BerkminHeuristic::topUndefined() {
    prepareOrder();
    const unsigned* values = search.values();
    while (!order.empty()) {
        const unsigned top = order.top();
        if (truth::isUndefined(values[top])) return top;
        // Dropping an assigned atom is fine because onUnroll() inserts it again once it is
        // undefined.
        order.popTop();
    }
    return 0;
}

void BerkminHeuristic::onUnroll(unsigned level) {
    learnedScan.onUnroll(level);
    // The scan dropped the positions of atoms assigned at that time. Undoing its level or a lower
    // one can make them undefined again, so the shortened list would miss them.
    if (level <= scanCacheLevel && level <= search.decisionLevel()) scanCacheValid = false;
    // An order not yet built will collect the undefined atoms itself.
    if (!orderBuilt || lookaheadUnroll) return;
    search.forEachAtomUndefinedAgain(numberOfAtoms, level, [this](unsigned id) {
        if (order.contains(id)) return;
        if (orderStale) order.pushUnordered(id);
        else order.insert(id);
    });
}

bool BerkminHeuristic::pickLiteralWithActivity() {
    if (!higherGlobalCounter()) return false;
    choosePolarity(choiceAtom);
    return true;
}

void BerkminHeuristic::doMostOccurrences() {
    // An atom left by scanWindow() is used even though it has no activity; the search for another
    // runs only for 0 or an id outside the occurrence arrays.
    if (choiceAtom == 0 || choiceAtom >= numberOfAtoms) choiceAtom = firstUndefinedAtom();
    choiceValue = choiceAtom < numberOfAtoms ? polarityByOccurrences(choiceAtom) : truth::FALSE_VALUE;
}

void BerkminHeuristic::pickLiteralWithNoActivity() { doMostOccurrences(); }

bool BerkminHeuristic::tryValue(unsigned atomId, unsigned value, std::size_t& trail) {
    // Every atom this undoes was undefined before the trial, so it is still in the order.
    lookaheadUnroll = true;
    const bool ok = lookahead::probe(search, atomId, value, trail);
    lookaheadUnroll = false;
    return ok;
}

void BerkminHeuristic::choosePolarity(unsigned atomId) {
    // r is the polarity favoured by the occurrence counts and s its opposite. s is probed first,
    // so if it fails, r is not tried at all.
    const unsigned r = polarityByOccurrences(atomId);
    const unsigned s = r == truth::TRUE_VALUE ? truth::FALSE_VALUE : truth::TRUE_VALUE;
    std::size_t trailS = 0, trailR = 0;
    // A polarity whose propagation fails is taken: conflict analysis learns from it.
    if (!tryValue(atomId, s, trailS)) {
        choiceValue = s;
        return;
    }
    if (!tryValue(atomId, r, trailR)) {
        choiceValue = r;
        return;
    }
    // The value with the longer trail wins, and a tie goes to r: trails of 4 for r and 9 for s
    // choose s, while 6 and 6 choose r.
    choiceValue = trailR < trailS ? s : r;
}
