#include "model/Aggregate.h"

#include <ostream>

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
    literals.reserve(n);
    atomIds.reserve(n);
    weights.reserve(n);
}

std::ostream& operator<<(std::ostream& out, const Aggregate& aggregate) {
    out << (aggregate.aggregateType == 11 ? "#sum{ " : "#count{ ");
    std::size_t n = aggregate.literals.size();
    for (std::size_t i = 0; i < n; ++i) {
        out << "<" << aggregate.weights[i] << ":" << aggregate.literals[i] << ">";
        out << (i + 1 < n ? "," : " ");
    }
    return out << "} >= " << aggregate.lowerBound;
}
