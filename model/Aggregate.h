#pragma once

#include <cstdint>
#include <vector>

#include "model/Literal.h"

// A count (type 10) or sum (type 11) aggregate with a lower bound: its atom holds when the
// weights of the true literals add up to at least lowerBound.
//
// Weights, sums and the lower bound are unsigned 64-bit (the weak-constraint aggregate holds
// linear costs that need more than 32 bits). Weights are never negative and ascend along
// the set. trueSum, possibleSum and the two positions are search state: record them on the
// undo stack before writing (Stack::push(std::uint64_t*) for the sums).
// An aggregate built with an empty set has lastUndefinedPosition 0 and no literal: test
// literals.empty() before reading literals[lastUndefinedPosition].
class alignas(64) Aggregate {
public:
    Aggregate(unsigned aggregateAtomId, std::uint64_t lowerBound, unsigned upperBound, unsigned n,
              unsigned aggregateType);

    // What propagation reads for every assigned literal comes first: one cache line.
    unsigned aggregateAtomId;
    unsigned upperBound;             // as read; 2147483647 when absent; unused by propagation
    std::uint64_t lowerBound;
    std::uint64_t trueSum;           // weights of the true literals
    std::uint64_t possibleSum;       // weights of the literals not false
    // The weight of every literal when they are all equal and not 0 (a count), else 0: the
    // sums move without reading the weights.
    std::uint64_t uniformWeight;
    unsigned firstUndefinedPosition;
    unsigned lastUndefinedPosition;
    unsigned aggregateType;          // 10 count, 11 sum
    std::vector<Literal> literals;
    std::vector<unsigned> atomIds;   // literals[i].getAtom()->id: propagation reads no atom
    std::vector<std::uint64_t> weights;

    unsigned size() const { return static_cast<unsigned>(literals.size()); }
    bool isSum() const { return aggregateType == 11; }
};
