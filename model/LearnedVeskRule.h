#pragma once

#include "model/VeskRule.h"

// A constraint learned from a conflict: no head, first watch at 0, second at the last index.
// Its literal of atom a with the positive mark records that a was true; the unmarked
// literal records that a was false.
class LearnedVeskRule : public VeskRule {
public:
    explicit LearnedVeskRule(unsigned size)
        : VeskRule(size, 0, 0, size > 0 ? size - 1 : 0), activity(0.0), lockCount(0), lbd(0) {}

    bool isLearned() const override { return true; }
    virtual bool isLocked() const { return lockCount != 0; }
    virtual bool isLearnedFromModel() const { return false; }

    double activity;
    // 1 from its filing on (on the undo stack), and while the reason of the literal asserted
    // after a backjump; a propagation as a reason is seen by ModelGenerator::isLockedConstraint.
    unsigned lockCount;
    // Quality: the number of distinct decision levels among the literals when the constraint
    // was made (fewer is better: such a constraint ties few decisions together), lowered when
    // a later conflict finds them on fewer levels.
    unsigned lbd;
};
