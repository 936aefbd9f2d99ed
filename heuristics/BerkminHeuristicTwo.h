#pragma once

#include <vector>

#include "heuristics/BerkminHeuristic.h"
#include "model/RuleContainer.h"
#include "engine/Watches.h"

class VeskRule;

// Berkmin whose polarity compares, per value, an estimate of the short rules that become
// unit (capped at 101 per count).
class BerkminHeuristicTwo : public BerkminHeuristic {
public:
    BerkminHeuristicTwo(SearchView& search, const vesk::HeuristicSettings& settings);
    void choosePolarity(unsigned atomId) override;

    // First-order counts of atom j, from zero.
    void calculateTwoInit(unsigned j);
    // Second-order counts of atom i, added to its first-order ones.
    void calculateTwoFinal(unsigned i);

    std::vector<unsigned> binaryCountIfTrue;
    std::vector<unsigned> binaryCountIfFalse;

protected:
    // Adds to `count` the open rules of the list with at most two literals (or with no
    // undefined literal); with `weighted`, the other literal's count instead of 1.
    void computeTwoValues(const RuleContainer<VeskRule*>& rules, unsigned& count, unsigned atomId, bool weighted);
    // The same over constraints whose two watched literals are undefined.
    void computeTwoValuesConstraints(const WatchList& constraints, unsigned& count, unsigned atomId,
                                     bool weighted);
    void countFor(unsigned atomId, bool weighted);
    unsigned otherLiteralCount(const VeskRule& rule, unsigned atomId) const;
};
