#pragma once

#include "model/Interpretation.h"
#include "model/UnorderedSet.h"

// The stability check of a total assignment, asked for when some component of the program
// is not head-cycle-free. It only finds an unfounded set; the engine learns the loop nogood
// from it (engine/LoopNogoods.cpp).
class StabilityCheck {
public:
    virtual ~StabilityCheck() {}
    // True when no non-empty unfounded set exists among the true atoms; otherwise
    // unfoundedAtoms() holds the one found.
    virtual bool isStable(Interpretation& interpretation) = 0;
    virtual const UnorderedSet<unsigned>& unfoundedAtoms() const = 0;
};
