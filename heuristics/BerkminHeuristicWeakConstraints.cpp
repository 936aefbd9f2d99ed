#include "heuristics/BerkminHeuristicWeakConstraints.h"

#include "model/Aggregate.h"

bool weakconstraints::dearestOpenCost(const SearchView& search, std::uint64_t minimumWeight, unsigned& atom,
                                      unsigned& value) {
    const Aggregate* aggregate = search.weakConstraintAggregate();
    if (aggregate == nullptr || aggregate->literals.empty()) return false;
    const unsigned* values = search.values();
    const unsigned size = aggregate->size();
    unsigned last = aggregate->lastUndefinedPosition;
    if (last >= size) last = size - 1;
    // Dearest first: the literals are sorted by ascending linear weight, so the scan from the
    // top settles the most important levels first. (Cheapest first fills the cheap levels
    // and then pays at the expensive ones: on two-level colouring the search never left the
    // first colour count it found.)
    for (unsigned p = last + 1; p-- > aggregate->firstUndefinedPosition;) {
        if (aggregate->weights[p] < minimumWeight) return false;
        const Literal& literal = aggregate->literals[p];
        const unsigned id = literal.getAtom()->id;
        if (!truth::isUndefined(values[id])) continue;
        // Make the literal false, so its weight is not paid: "aux" false, or, for a negative
        // weight (the literal "not aux"), aux true.
        atom = id;
        value = literal.isPositive() ? truth::FALSE_VALUE : truth::TRUE_VALUE;
        return true;
    }
    return false;
}

void BerkminHeuristicWeakConstraints::makeAChoice() {
    if (makeAChoiceUsingWeakConstraints()) return;
    BerkminHeuristic::makeAChoice();
}

bool BerkminHeuristicWeakConstraints::makeAChoiceUsingWeakConstraints() {
    return weakconstraints::dearestOpenCost(search, 0, choiceAtom, choiceValue);
}
