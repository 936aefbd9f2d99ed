#pragma once

#include <vector>

#include "heuristics/DecisionHeuristic.h"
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

    unsigned activity(unsigned i) const { return positiveActivity[i] + negativeActivity[i]; }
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
    std::vector<unsigned> positiveLiteralActivity;
    std::vector<unsigned> negativeLiteralActivity;
    std::vector<unsigned> positiveOccurrences;
    std::vector<unsigned> negativeOccurrences;
    unsigned numberOfAtoms;

protected:
    // The stage-2 scan of the window; fallbackScore(i) ranks the zero-activity atoms.
    template <class Score>
    bool scanWindow(Score fallbackScore);
    // One look-ahead of choosePolarity: false on a conflict; `trail` gets the undo-stack size.
    bool tryValue(Atom& atom, unsigned value, std::size_t& trail);
    void countActivity(unsigned atomId, bool isTrue);

    std::vector<unsigned> candidateScratch;  // stage 1 candidates, kept across calls
};

template <class Score>
bool BerkminHeuristic::scanWindow(Score fallbackScore) {
    const Interpretation& interpretation = getInterpretation();
    const unsigned* values = interpretation.values;
    const unsigned* positive = positiveActivity.data();
    const unsigned* negative = negativeActivity.data();
    unsigned last = interpretation.lastUndefined;
    if (last >= numberOfAtoms) last = numberOfAtoms - 1;

    unsigned firstZero = 0;  // the first undefined atom: used when no atom has a positive score
    unsigned fallback = 0;
    unsigned fallbackBest = 0;
    unsigned best = 0;
    unsigned bestScore = 0;
    unsigned i = interpretation.firstUndefined;
    if (i == 0) i = 1;
    // Up to the first atom with activity: the fallback among zero-activity atoms.
    for (; i <= last; ++i) {
        if (!truth::isUndefined(values[i])) continue;
        const unsigned score = positive[i] + negative[i];
        if (score != 0) {
            best = i;
            bestScore = score;
            ++i;
            break;
        }
        if (firstZero == 0) firstZero = i;
        const unsigned rank = fallbackScore(i);
        if (rank > fallbackBest) {
            fallbackBest = rank;
            fallback = i;
        }
    }
    if (best == 0) {
        choiceAtom = fallback != 0 ? fallback : firstZero;
        return false;
    }
    // Strictly greater: the lowest id wins ties.
    for (; i <= last; ++i) {
        if (!truth::isUndefined(values[i])) continue;
        const unsigned score = positive[i] + negative[i];
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    choiceAtom = best;
    return true;
}
