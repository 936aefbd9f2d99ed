/*
 * Runs the preparation steps in a fixed order: the weak constraints get their linear costs before
 * their aggregate is added, and the dependency graph is complete before its components are
 * computed.
 */
#include "model/Preparation.h"

#include "model/ComplementAtoms.h"
#include "model/Program.h"
#include "model/RecursiveAggregateTranslation.h"

void prepareProgram(Program& program, const PreparationSettings& settings) {
    if (settings.mergeComplementAtoms) mergeComplementAtoms(program);
    program.computeLinearCostsForWeakConstraints();
    program.addWeakConstraintAggregate();
    if (settings.aggregateOccurrences) program.aggregatesInit();
    translateRecursiveAggregates(program);
    program.buildDependencyGraph();
    program.componentsStrongConnected();
}
