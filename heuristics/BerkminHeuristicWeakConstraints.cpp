#include "heuristics/BerkminHeuristicWeakConstraints.h"

#include "engine/ModelGenerator.h"

void BerkminHeuristicWeakConstraints::makeAChoice() {
    if (makeAChoiceUsingWeakConstraints()) return;
    BerkminHeuristic::makeAChoice();
}

bool BerkminHeuristicWeakConstraints::makeAChoiceUsingWeakConstraints() {
    const Aggregate* aggregate = engine->program.weakConstraintAggregate;
    if (aggregate == nullptr || aggregate->literals.empty()) return false;
    const unsigned* values = engine->interpretation.values;
    const unsigned size = aggregate->size();
    unsigned last = aggregate->lastUndefinedPosition;
    if (last >= size) last = size - 1;
    for (unsigned p = aggregate->firstUndefinedPosition; p <= last; ++p) {
        const Literal& literal = aggregate->literals[p];
        const unsigned id = literal.getAtom()->id;
        if (!truth::isUndefined(values[id])) continue;
        // Make the literal false, so its weight is not paid: "aux" false, or, for a negative
        // weight (the literal "not aux"), aux true.
        choiceAtom = id;
        choiceValue = literal.isPositive() ? truth::FALSE_VALUE : truth::TRUE_VALUE;
        return true;
    }
    return false;
}
