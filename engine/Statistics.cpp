/*
 * Tallies a program's make-up for the statistics in one read-only pass over its atoms, rules,
 * aggregates and components.
 */
#include "engine/Statistics.h"

#include "model/Aggregate.h"
#include "model/Atom.h"
#include "model/DependencyGraph.h"
#include "model/Program.h"
#include "model/VeskRule.h"

ProgramCounts countProgram(const Program& program) {
    ProgramCounts c;
    // Ids start at 1, so slot 0 is not counted; the empty test keeps size() - 1 from wrapping.
    c.atoms = program.atoms.empty() ? 0 : program.atoms.size() - 1;
    for (std::size_t i = 1; i < program.atoms.size(); ++i) {
        const Atom& atom = *program.atoms[i];
        if (!program.names.hidden(atom.id)) ++c.named;
        if (atom.isAggregate()) ++c.aggregateAtoms;
    }
    c.rules = program.rules.size();
    for (const VeskRule* rule : program.rules) {
        // Heads come first in the literals, then the body: two heads and three body literals add
        // 5.
        c.ruleLiterals += rule->literals.size();
        if (rule->headSize == 0) ++c.constraints;
        else if (rule->headSize == 1) ++c.normal;
        else ++c.disjunctive;
    }
    c.facts = program.trueSupportedAtoms.size();
    c.choiceRules = program.choiceRules.size();
    for (const Aggregate* aggregate : program.aggregates) {
        // Left out of sums and counts, as the weak constraints have their own figures below.
        if (aggregate == program.weakConstraintAggregate) continue;
        if (aggregate->isSum()) ++c.sums;
        else ++c.counts;
    }
    c.weakConstraints = program.weakConstraints.size();
    c.weakLevels = program.weakConstraintLevels.size();
    c.components = program.numberOfComponents;
    for (unsigned k = 0; program.components != nullptr && k < program.numberOfComponents; ++k) {
        // Head-cycle-free is counted among cyclic components only, so it never exceeds cyclic.
        if (!program.components[k].cyclic) continue;
        ++c.cyclic;
        if (program.components[k].headCycleFree) ++c.headCycleFree;
    }
    return c;
}
