#include "proofcheck/ProgramReader.h"

#include <algorithm>

namespace proofcheck {

void Reader::addAtomInTheAggregate(int atomId, int weight, ::Aggregate* aggregate, unsigned int) {
    Aggregate& a = p.aggregates[index(aggregate)];
    // A negative weight stands for the negative literal of the atom.
    std::int64_t w = weight;
    a.literals.push_back(w < 0 ? -atomId : atomId);
    a.weights.push_back(static_cast<std::uint64_t>(w < 0 ? -w : w));
}

::WeakConstraint* Reader::startWeakConstraint(unsigned int, int weight, int level) {
    p.weakConstraints.emplace_back();
    p.weakConstraints.back().weight = weight;
    p.weakConstraints.back().level = level;
    p.levels.push_back(level);
    p.rules.emplace_back();
    weakRules.push_back(p.rules.size() - 1);
    return handle<::WeakConstraint>(p.weakConstraints.size() - 1);
}

void Reader::addAuxAtomInWeakConstraint(::WeakConstraint* constraint, unsigned int atomId) {
    std::size_t i = index(constraint);
    p.weakConstraints[i].aux = static_cast<int>(atomId);
    p.rules[weakRules[i]].head.push_back(static_cast<int>(atomId));
}

void Reader::addLiteralInWeakConstraint(::WeakConstraint* constraint, unsigned int atomId, bool positive) {
    std::size_t i = index(constraint);
    p.weakConstraints[i].body.push_back(literal(atomId, positive));
    p.rules[weakRules[i]].body.push_back(literal(atomId, positive));
}

void Reader::endWeakConstraint(::WeakConstraint*) {}

void Reader::endProgram() {
    std::sort(p.levels.begin(), p.levels.end());
    p.levels.erase(std::unique(p.levels.begin(), p.levels.end()), p.levels.end());
    p.aggregateAtom.resize(p.atomCount, 0);
}

}  // namespace proofcheck
