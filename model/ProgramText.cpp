/*
 * Writes atoms, literals and aggregates as text through three operators that call one another, so
 * an unnamed aggregate inside another unfolds in place until names or "#hidden" ids are reached.
 */
#include "model/ProgramText.h"

#include <ostream>

#include "model/Aggregate.h"
#include "model/AggregateAtomGreater.h"
#include "model/AtomNames.h"
#include "model/Literal.h"

std::ostream& operator<<(std::ostream& out, const Atom& atom) {
    if (printedAtomNames != nullptr && !printedAtomNames->hidden(atom.id)) return out << (*printedAtomNames)[atom.id];
    if (atom.isAggregate()) {
        const Aggregate* aggregate = static_cast<const AggregateAtomGreater&>(atom).getAggregate();
        if (aggregate != nullptr) return out << *aggregate;
    }
    // Also reached by an unnamed aggregate atom that has no aggregate attached.
    return out << "#hidden" << atom.id;
}

std::ostream& operator<<(std::ostream& out, const Literal& literal) {
    if (literal.isNegative()) out << "not ";
    return out << *literal.getAtom();
}

std::ostream& operator<<(std::ostream& out, const Aggregate& aggregate) {
    out << (aggregate.aggregateType == 11 ? "#sum{ " : "#count{ ");
    std::size_t n = aggregate.literals.size();
    for (std::size_t i = 0; i < n; ++i) {
        out << "<" << aggregate.weights[i] << ":" << aggregate.literals[i] << ">";
        // The last element gets a space instead of a comma; an empty set prints as "#sum{ } >= 1".
        out << (i + 1 < n ? "," : " ");
    }
    return out << "} >= " << aggregate.lowerBound;
}
