#pragma once

#include <vector>

#include "heuristics/DecisionHeuristic.h"
#include "heuristics/LearnedConstraintScan.h"
#include "model/Interpretation.h"

// Berkmin-like choice: the newest open learned constraint, then the undefined atom of
// highest conflict activity (with a one-step look-ahead for its polarity), then the
// undefined atom occurring in most rules.
class BerkminHeuristic : public DecisionHeuristic {
public:
    BerkminHeuristic(ModelGenerator* engine, unsigned numberOfAtoms);
    ~BerkminHeuristic() override {}

    void makeAChoice() override;
    void onUIPComputationTraversal(unsigned atomId, bool isTrue) override;
    void onLearnedVeskRule(unsigned atomId, bool isTrue) override;
    void onReachedANumberOfConflicts() override;
    void onProgramReduction() override;

    virtual bool pickLiteralFromLearnedConstraints();
    virtual bool pickLiteralWithActivity();
    virtual void pickLiteralWithNoActivity();
    virtual bool tieBreak(std::vector<unsigned>& candidates);
    virtual void computeOccurrencesForAtom(unsigned atomId);
    virtual void choosePolarity(Atom& atom);

    bool topMostUndefinedLearnedConstraint();
    // The stage-2 scan without the polarity: true with the best atom in choiceAtom, false with
    // the fallback (most occurrences, else the first undefined atom) in choiceAtom.
    bool higherGlobalCounter();
    // choiceValue = the polarity by occurrences of choiceAtom.
    void doMostOccurrences();
    void pushElement();

    unsigned activity(unsigned i) const { return totalActivity[i]; }
    unsigned occurrences(unsigned i) const { return positiveOccurrences[i] + negativeOccurrences[i]; }
    // 4 when the atom occurs less often positively than negatively, else 2.
    unsigned polarityByOccurrences(unsigned i) const {
        return positiveOccurrences[i] < negativeOccurrences[i] ? 4u : 2u;
    }
    // 2 when the atom was counted more often true than false, else 4.
    unsigned polarityByLiteralActivity(unsigned i) const {
        return negativeLiteralActivity[i] < positiveLiteralActivity[i] ? 2u : 4u;
    }

    std::vector<unsigned> positiveActivity;
    std::vector<unsigned> negativeActivity;
    std::vector<unsigned> totalActivity;  // positiveActivity + negativeActivity, kept in step
    std::vector<unsigned> positiveLiteralActivity;
    std::vector<unsigned> negativeLiteralActivity;
    std::vector<unsigned> positiveOccurrences;
    std::vector<unsigned> negativeOccurrences;
    unsigned numberOfAtoms;

    // To be called after positiveOccurrences / negativeOccurrences are written directly: the
    // stage-2 order ranks atoms by them.
    void occurrencesChanged() { orderBuilt = false; }
    // Engine hook: the levels from `level` on are about to be undone.
    void onUnroll(unsigned level) override;

protected:
    // The stage-2 choice: true with the undefined atom of highest activity (lowest id on ties)
    // in choiceAtom; false when every undefined atom has activity 0, with the one of highest
    // fallbackScore (lowest id on ties), or the first undefined atom when that is 0 for all.
    bool scanWindow();
    // Ranks the zero-activity atoms of scanWindow.
    virtual unsigned fallbackScore(unsigned i) const { return occurrences(i); }
    // One look-ahead of choosePolarity: false on a conflict; `trail` gets the undo-stack size.
    bool tryValue(Atom& atom, unsigned value, std::size_t& trail);
    void countActivity(unsigned atomId, bool isTrue);

    // The undefined atoms in the order of scanWindow: activity desc, then (activity 0 only)
    // fallbackScore desc, then id asc,
    // as a binary heap. Assigned atoms leave it lazily when they reach the top; onUnroll puts
    // atoms back when their value is undone. Built at the first stage-2 choice.
    static constexpr unsigned NOT_IN_ORDER = ~0u;
    bool precedes(unsigned a, unsigned b) const {
        const unsigned x = activity(a), y = activity(b);
        if (x != y) return x > y;
        // The fallback rank counts only among atoms without activity.
        if (x == 0 && rank[a] != rank[b]) return rank[a] > rank[b];
        return a < b;
    }
    void prepareOrder();
    // The first atom of the order that is undefined; 0 when there is none.
    unsigned topUndefined();
    void orderInsert(unsigned id);
    void orderPopTop();
    void siftUp(unsigned position);
    void siftDown(unsigned position);
    std::vector<unsigned> order;
    std::vector<unsigned> orderIndex;  // position in order, NOT_IN_ORDER when absent
    std::vector<unsigned> rank;        // fallbackScore per atom, taken when the order is built
    bool orderBuilt = false;
    bool orderStale = false;  // activities decayed: ties may have changed the order
    bool lookaheadUnroll = false;  // tryValue is undoing its own trial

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
};
