/*
 * Chooses a polarity by counting, for each value of an atom, the short rules and constraints it
 * touches. A first pass gives every undefined atom plain counts. A second pass, for the chosen
 * atom only, adds the counts of the literals it is paired with. The order matters, because the
 * second pass reads what the first one stored in the two count vectors.
 */
#include "heuristics/BerkminHeuristicTwo.h"

#include "model/Literal.h"
#include "model/VeskRule.h"

namespace {
// A list scan stops once its count exceeds this, so plain counts end at 101 at most; a weighted
// step can jump further, as from 100 to 201.
constexpr unsigned COUNT_CAP = 100;

bool hasUndefinedLiteral(const VeskRule& rule, const unsigned* values) {
    for (const Literal& literal : rule.literals)
        if (truth::isUndefined(values[literal.getAtom()->id])) return true;
    return false;
}
}  // namespace

BerkminHeuristicTwo::BerkminHeuristicTwo(SearchView& search, const vesk::HeuristicSettings& settings)
    : BerkminHeuristic(search, settings),
      binaryCountIfTrue(numberOfAtoms, 0),
      binaryCountIfFalse(numberOfAtoms, 0) {}

unsigned BerkminHeuristicTwo::otherLiteralCount(const VeskRule& rule, unsigned atomId) const {
    const Literal* other = &rule.literals[rule.firstWatch];
    if (other->getAtom()->id == atomId) other = &rule.literals[rule.secondWatch];
    const unsigned id = other->getAtom()->id;
    // The count taken is the one for the value that makes the other literal false.
    return other->isPositive() ? binaryCountIfFalse[id] : binaryCountIfTrue[id];
}

void BerkminHeuristicTwo::computeTwoValues(const RuleContainer<VeskRule*>& rules, unsigned& count, unsigned atomId,
                                           bool weighted) {
    const unsigned* values = search.values();
    for (const VeskRule* r : rules) {
        if (count > COUNT_CAP) return;
        const VeskRule& rule = *r;
        if (rule.supportStatus != VeskRule::SUPPORT_OPEN) continue;
        // Up to two literals count without a look at their values; a longer rule counts only when
        // all its literals are assigned.
        if (rule.literals.size() <= 2) count += weighted ? otherLiteralCount(rule, atomId) : 1;
        else if (!hasUndefinedLiteral(rule, values)) ++count;
    }
}

void BerkminHeuristicTwo::computeTwoValuesConstraints(const WatchList& constraints, unsigned& count,
                                                      unsigned atomId, bool weighted) {
    const unsigned* values = search.values();
    for (const auto& entry : constraints) {
        if (count > COUNT_CAP) return;
        const VeskRule& rule = search.constraintOf(entry);
        // One assigned watch is enough to leave the constraint out.
        if (!truth::isUndefined(values[rule.literals[rule.firstWatch].getAtom()->id]) ||
            !truth::isUndefined(values[rule.literals[rule.secondWatch].getAtom()->id]))
            continue;
        // A longer constraint has its undefined watches: it never counts.
        if (rule.literals.size() <= 2) count += weighted ? otherLiteralCount(rule, atomId) : 1;
    }
}

// The counts are references into the vectors, so a weighted call adds to what is already stored.
void BerkminHeuristicTwo::countFor(unsigned j, bool weighted) {
    const Atom& atom = search.atom(j);
    unsigned& ifTrue = binaryCountIfTrue[j];
    unsigned& ifFalse = binaryCountIfFalse[j];
    computeTwoValues(atom.positiveBodyRules, ifTrue, j, weighted);
    // At 99 the constraints are still scanned, at 100 they are skipped.
    if (ifTrue <= COUNT_CAP - 1) computeTwoValuesConstraints(search.watchingConstraints(j, true), ifTrue, j, weighted);
    computeTwoValues(atom.negativeBodyRules, ifFalse, j, weighted);
    if (ifFalse > COUNT_CAP - 1) return;
    computeTwoValues(atom.headRules, ifFalse, j, weighted);
    if (ifFalse <= COUNT_CAP - 1) computeTwoValuesConstraints(search.watchingConstraints(j, false), ifFalse, j, weighted);
}

void BerkminHeuristicTwo::calculateTwoInit(unsigned j) {
    binaryCountIfTrue[j] = 0;
    binaryCountIfFalse[j] = 0;
    countFor(j, false);
}

// With a first-order count of 2 from two binary rules whose other literals count 3 and 4, the
// result is 2 + 3 + 4 = 9.
void BerkminHeuristicTwo::calculateTwoFinal(unsigned i) { countFor(i, true); }

void BerkminHeuristicTwo::choosePolarity(unsigned i) {
    // Counts stored by an earlier call can settle the value before any recount; the false side is
    // tested first.
    if (binaryCountIfFalse[i] > COUNT_CAP) {
        choiceValue = truth::FALSE_VALUE;
        return;
    }
    if (binaryCountIfTrue[i] > COUNT_CAP) {
        choiceValue = truth::TRUE_VALUE;
        return;
    }
    const unsigned* values = search.values();
    unsigned last = search.lastUndefined();
    if (last >= numberOfAtoms) last = numberOfAtoms - 1;
    // Atom 0 is skipped. All undefined atoms are recounted before calculateTwoFinal, since any of
    // them may be the other literal of a rule of i.
    for (unsigned j = search.firstUndefined() == 0 ? 1 : search.firstUndefined(); j <= last; ++j)
        if (truth::isUndefined(values[j])) calculateTwoInit(j);
    calculateTwoFinal(i);
    // A tie gives false.
    choiceValue = binaryCountIfFalse[i] < binaryCountIfTrue[i] ? truth::TRUE_VALUE : truth::FALSE_VALUE;
}
