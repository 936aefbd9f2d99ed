#pragma once

#include <utility>
#include <vector>

#include "heuristics/BerkminHeuristic.h"

// Berkmin after a failed-literal look-ahead at level 0; the look-ahead's propagation sizes
// rank the atoms when no activity is known.
class PrelookaheadHeuristic : public BerkminHeuristic {
public:
    struct LookaheadResult {
        unsigned atomId;
        unsigned value;  // 2 or 4
        unsigned score;
    };

    PrelookaheadHeuristic(SearchView& search, const vesk::HeuristicSettings& settings)
        : BerkminHeuristic(search, settings) {}

    bool onInit() override;
    void pickLiteralWithNoActivity() override;

    virtual bool lookaheadInitial();
    // 1: nothing asserted; -1: a failed value asserted and propagated; 0: conflict at level 0.
    virtual int performLookahead(unsigned atomId);

    void onUnroll(unsigned level) override;

    std::vector<LookaheadResult> lookaheadResults;

private:
    // The choice of pickLiteralWithNoActivity without a scan of the records: each atom's best
    // record (highest score, first on ties) has a fixed rank among all records; a min-heap of
    // the ranks of undefined atoms, with the same lazy removal and re-insertion on unroll as
    // the activity order.
    void indexRecords();
    std::size_t recordsIndexed = 0;
    bool recordsBuilt = false;
    std::vector<unsigned> recordRankOfAtom;  // per atom: rank of its best record, ~0u for none
    std::vector<unsigned> recordAtRank;      // rank -> index into lookaheadResults
    std::vector<unsigned> rankHeap;          // min-heap of ranks
    std::vector<char> rankQueued;            // per atom: its rank is in rankHeap
};
