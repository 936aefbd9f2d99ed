/*
 * Puts an aggregate in its starting state, with both sums at 0.
 */
#include "model/Aggregate.h"

Aggregate::Aggregate(unsigned aggregateAtomId, std::uint64_t lowerBound, unsigned upperBound, unsigned n,
                     unsigned aggregateType)
    : aggregateAtomId(aggregateAtomId),
      upperBound(upperBound),
      lowerBound(lowerBound),
      trueSum(0),
      possibleSum(0),
      uniformWeight(0),
      firstUndefinedPosition(0),
      lastUndefinedPosition(n > 0 ? n - 1 : 0),
      aggregateType(aggregateType) {
    // Only capacity is reserved: size() stays 0 until literals are added.
    literals.reserve(n);
    atomIds.reserve(n);
    weights.reserve(n);
}
