#pragma once

#include "heuristics/BerkminHeuristic.h"

// Berkmin that takes a limited number of activity choices after each restart, then the first
// undefined atom with its polarity by occurrences.
class BerkminHeuristicLimitedActivity : public BerkminHeuristic {
public:
    BerkminHeuristicLimitedActivity(SearchView& search, const vesk::HeuristicSettings& settings)
        : BerkminHeuristic(search, settings), activityChoices(0) {}
    bool onRestart(unsigned restartCount) override;
    bool pickLiteralWithActivity() override;

    static constexpr unsigned maximumActivityChoices = 8;
    unsigned activityChoices;  // activity choices since the last restart
};
