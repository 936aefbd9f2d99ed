#pragma once

#include <cstddef>
#include <vector>

#include "engine/DecisionHeuristic.h"
#include "heuristics/ConflictCounts.h"
#include "heuristics/HeuristicSettings.h"
#include "heuristics/IndexedHeap.h"
#include "heuristics/LearnedConstraintScan.h"
#include "model/Interpretation.h"

// Berkmin-like choice: the newest open learned constraint, then the undefined atom of
// highest conflict activity (with a one-step look-ahead for its polarity), then the
// undefined atom occurring in most rules.
class BerkminHeuristic : public DecisionHeuristic {
public:
    BerkminHeuristic(SearchView& search, const vesk::HeuristicSettings& settings);

    void makeAChoice() override;
    void onUIPComputationTraversal(unsigned atomId, bool isTrue) override;
    bool followsUIPTraversal() const override { return true; }
    void onLearnedVeskRule(unsigned atomId, bool isTrue) override;
    void onReachedANumberOfConflicts() override;
    void onProgramReduction() override;
    // The levels from `level` on are about to be undone.
    void onUnroll(unsigned level) override;

    virtual bool pickLiteralFromLearnedConstraints();
    virtual bool pickLiteralWithActivity();
    virtual void pickLiteralWithNoActivity();
    virtual bool tieBreak(std::vector<unsigned>& candidates);
    virtual void choosePolarity(unsigned atomId);

    bool topMostUndefinedLearnedConstraint();
    // The stage-2 scan without the polarity: true with the best atom in choiceAtom, false with
    // the fallback (most occurrences, else the first undefined atom) in choiceAtom.
    bool higherGlobalCounter();
    // choiceValue = the polarity by occurrences of choiceAtom.
    void doMostOccurrences();

    unsigned activity(unsigned i) const { return counts.total[i]; }
    unsigned occurrences(unsigned i) const { return positiveOccurrences[i] + negativeOccurrences[i]; }
    // 4 when the atom occurs less often positively than negatively, else 2.
    unsigned polarityByOccurrences(unsigned i) const {
        return positiveOccurrences[i] < negativeOccurrences[i] ? 4u : 2u;
    }

    unsigned numberOfAtoms;
    heuristics::ConflictCounts counts;
    std::vector<unsigned> positiveOccurrences;
    std::vector<unsigned> negativeOccurrences;

    // To be called after positiveOccurrences / negativeOccurrences are written directly: the
    // stage-2 order ranks atoms by them.
    void occurrencesChanged() { orderBuilt = false; }

protected:
    // The stage-2 choice: true with the undefined atom of highest activity (lowest id on ties)
    // in choiceAtom; false when every undefined atom has activity 0, with the one of highest
    // fallbackScore (lowest id on ties), or the first undefined atom when that is 0 for all.
    bool scanWindow();
    // Ranks the zero-activity atoms of scanWindow.
    virtual unsigned fallbackScore(unsigned i) const { return occurrences(i); }
    // One look-ahead of choosePolarity: false on a conflict; `trail` gets the trail size.
    bool tryValue(unsigned atomId, unsigned value, std::size_t& trail);
    void countActivity(unsigned atomId, bool isTrue);

    // The undefined atoms in the order of scanWindow: activity desc, then (activity 0 only)
    // fallbackScore desc, then id asc, as a binary heap. Assigned atoms leave it lazily when
    // they reach the top; onUnroll puts atoms back when their value is undone. Built at the
    // first stage-2 choice.
    bool precedes(unsigned a, unsigned b) const {
        const unsigned x = activity(a), y = activity(b);
        if (x != y) return x > y;
        // The fallback rank counts only among atoms without activity.
        if (x == 0 && rank[a] != rank[b]) return rank[a] > rank[b];
        return a < b;
    }
    struct OrderPrecedes {
        const BerkminHeuristic* owner;
        bool operator()(unsigned a, unsigned b) const { return owner->precedes(a, b); }
    };
    void prepareOrder();
    // The first atom of the order that is undefined; 0 when there is none.
    unsigned topUndefined();
    heuristics::IndexedHeap<OrderPrecedes> order{OrderPrecedes{this}};
    std::vector<unsigned> rank;  // fallbackScore per atom, taken when the order is built
    bool orderBuilt = false;
    bool orderStale = false;       // activities decayed: ties may have changed the order
    bool lookaheadUnroll = false;  // tryValue is undoing its own trial

    const vesk::HeuristicSettings& settings;  // berkminParameter: stage 1 passes over at most this + 1
    std::vector<unsigned> candidateScratch;  // stage 1 candidates, kept across calls
    heuristics::LearnedConstraintScanner learnedScan;

    // Stage 1 often takes the same long constraint several times in a row. Its literals that
    // were undefined at the last scan (ascending positions) bound those undefined now, as long
    // as no level up to scanCacheLevel was undone since. The codes are kept to recognise the
    // constraint by content (a deleted constraint's memory is reused).
    std::vector<unsigned> scanCacheCodes;
    std::vector<unsigned> scanCachePositions;
    unsigned scanCacheLevel = 0;
    bool scanCacheValid = false;

private:
    void computeOccurrencesForAtom(unsigned atomId);
};
