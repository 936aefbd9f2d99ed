/*
 * Picks the undefined atom with the highest conflict count from a learned constraint, or makes the
 * first undefined atom false when the scanner returns none.
 */
#include "heuristics/BerkminRandomHeuristic.h"

BerkminRandomHeuristic::BerkminRandomHeuristic(SearchView& search, const vesk::HeuristicSettings& settings)
    : DecisionHeuristic(search),
      counts(search.atomCount()),
      settings(settings) {}

void BerkminRandomHeuristic::makeAChoice() {
    if (pickLiteralFromLearnedConstraints()) return;
    choiceAtom = firstUndefinedAtom();
    choiceValue = truth::FALSE_VALUE;
}

bool BerkminRandomHeuristic::pickLiteralFromLearnedConstraints() { return topMostUndefinedLearnedConstraint(); }

bool BerkminRandomHeuristic::topMostUndefinedLearnedConstraint() {
    unsigned first = 0;
    const unsigned* codes = nullptr;
    VeskRule* rule = learnedScan.top(search, static_cast<unsigned>(settings.berkminParameter), first, codes);
    if (rule == nullptr) return false;
    const unsigned* values = search.values();
    const unsigned* total = counts.total.data();
    const unsigned size = static_cast<unsigned>(rule->literals.size());
    // This atom is taken without a check, so the scanner's `first` has to be the position of an
    // undefined literal.
    unsigned best = codes[first] >> 1;
    unsigned bestScore = total[best];
    for (unsigned i = first + 1; i < size; ++i) {
        const unsigned id = codes[i] >> 1;
        if (!truth::isUndefined(values[id])) continue;
        // The strict comparison keeps the earliest literal on ties: totals 3, 5, 5 select the
        // second.
        if (total[id] > bestScore) {
            bestScore = total[id];
            best = id;
        }
    }
    choiceAtom = best;
    // The polarity uses the counts that decay leaves alone, so it can outlast the activity.
    choiceValue = counts.polarity(best);
    return true;
}
