/*
 * Tries a learned constraint first, then draws at random among the undefined atoms of highest
 * activity, and last falls back to occurrences. Two or more tied leaders make the drawn atom
 * false, while a single leader can have its polarity estimated. The fallback works on choiceAtom,
 * which the random pick fills in even when it reports NoActivity.
 */
#include "heuristics/BerkminHeuristicMoms.h"

#include <algorithm>
#include <cstdlib>

#include "model/Literal.h"

BerkminHeuristicMoms::BerkminHeuristicMoms(SearchView& search, const vesk::HeuristicSettings& settings)
    : BerkminHeuristic(search, settings), momsChoices(0) {
    best.reserve(numberOfAtoms);
}

bool BerkminHeuristicMoms::onRestart(unsigned) {
    momsChoices = 0;
    return true;
}

void BerkminHeuristicMoms::makeAChoice() {
    if (pickLiteralFromLearnedConstraints()) return;
    if (pickLiteralWithActivity()) return;
    doMostOccurrences();
}

BerkminHeuristicMoms::RandomPick BerkminHeuristicMoms::higherGlobalCounterRandom() {
    const unsigned top = topUndefined();
    if (top == 0) {
        choiceAtom = 0;
        return RandomPick::NoActivity;
    }
    const unsigned maximum = activity(top);
    if (maximum == 0) {
        // No activity yet: the order puts the most occurrences first, else the first undefined atom.
        choiceAtom = top;
        return RandomPick::NoActivity;
    }
    // The undefined atoms of highest activity, by id: in the heap they form a subtree at the root.
    const unsigned* values = search.values();
    best.clear();
    pending.clear();
    pending.push_back(0);
    const unsigned size = static_cast<unsigned>(order.size());
    while (!pending.empty()) {
        const unsigned p = pending.back();
        pending.pop_back();
        const unsigned id = order.at(p);
        // A child never precedes its parent in the heap, so nothing below an entry of lower
        // activity can reach the maximum and the whole branch is dropped.
        if (activity(id) != maximum) continue;
        // Assigned atoms leave the heap only at the top, so deeper ones must be filtered here,
        // though their children are still visited.
        if (truth::isUndefined(values[id])) best.push_back(id);
        if (2 * p + 1 < size) pending.push_back(2 * p + 1);
        if (2 * p + 2 < size) pending.push_back(2 * p + 2);
    }
    // Sorting makes the draw depend on the set of tied atoms and rand(), not on the heap's layout.
    std::sort(best.begin(), best.end());
    choiceAtom = best[static_cast<unsigned>(rand()) % best.size()];
    if (best.size() >= 2) {
        choiceValue = truth::FALSE_VALUE;
        return RandomPick::Chosen;
    }
    // Estimates are used while the counter is 0 to 5; every choosePolarity call raises it and a
    // restart clears it.
    if (momsChoices <= 5) return RandomPick::PolarityOpen;
    choiceValue = truth::FALSE_VALUE;
    return RandomPick::Chosen;
}

bool BerkminHeuristicMoms::pickLiteralWithActivity() {
    switch (higherGlobalCounterRandom()) {
        case RandomPick::Chosen:
            return true;
        case RandomPick::NoActivity:
            return false;
        case RandomPick::PolarityOpen:
            break;
    }
    // The single atom of highest activity gets its polarity from the MOMS estimates.
    choosePolarity(choiceAtom);
    return true;
}

bool BerkminHeuristicMoms::tieBreak(std::vector<unsigned>& candidates) {
    unsigned bestScore = 0;
    unsigned winner = 0;
    unsigned winnerValue = truth::FALSE_VALUE;
    for (unsigned c : candidates) {
        Atom* atom = search.atomPointer(c);
        const unsigned b = search.shortRulePropagationEstimate(Literal::negative(atom));
        const unsigned t = search.shortRulePropagationEstimate(Literal::positive(atom));
        // The product favours atoms that propagate on both sides: estimates 2 and 3 give 5 + 6144
        // = 6149, while 0 and 50 give only 50.
        const unsigned score = b + t + 1024u * b * t;
        if (score > bestScore) {
            bestScore = score;
            winner = c;
            winnerValue = b < t ? truth::TRUE_VALUE : truth::FALSE_VALUE;
        }
    }
    // With no candidates, or only zero scores, choiceAtom and choiceValue stay untouched.
    if (winner == 0) return false;
    choiceAtom = winner;
    choiceValue = winnerValue;
    return true;
}

void BerkminHeuristicMoms::choosePolarity(unsigned atomId) {
    Atom* atom = search.atomPointer(atomId);
    const unsigned b = search.shortRulePropagationEstimate(Literal::negative(atom));
    const unsigned t = search.shortRulePropagationEstimate(Literal::positive(atom));
    choiceValue = b < t ? truth::TRUE_VALUE : truth::FALSE_VALUE;
    ++momsChoices;
}
