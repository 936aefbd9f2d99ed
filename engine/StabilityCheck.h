#pragma once

#include <vector>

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
    // The decision level of each atom (by id; 0: fixed for the rest of the run), or none: what
    // is fixed can enter a check's encoding for good instead of as an assumption each time.
    const std::vector<int>* levels = nullptr;
};
