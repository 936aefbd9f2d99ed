#pragma once

#include "heuristics/BerkminHeuristic.h"

// Berkmin whose zero-activity fallback prefers atoms occurring both positively and negatively.
class BerkminHeuristicBalancedMO : public BerkminHeuristic {
public:
    BerkminHeuristicBalancedMO(SearchView& search, const vesk::HeuristicSettings& settings)
        : BerkminHeuristic(search, settings) {}
    bool pickLiteralWithActivity() override;
    // n + p + 1024 * n * p over the occurrence counts, 32-bit unsigned.
    unsigned balancedScore(unsigned i) const {
        const unsigned p = positiveOccurrences[i];
        const unsigned n = negativeOccurrences[i];
        return n + p + 1024u * n * p;
    }

protected:
    unsigned fallbackScore(unsigned i) const override { return balancedScore(i); }
};
