#include "model/Preparation.h"

#include "model/Program.h"
#include "model/RecursiveAggregateTranslation.h"

void prepareProgram(Program& program, const PreparationSettings& settings) {
    program.computeLinearCostsForWeakConstraints();
    program.addWeakConstraintAggregate();
    if (settings.aggregateOccurrences) program.aggregatesInit();
    translateRecursiveAggregates(program);
    program.buildDependencyGraph();
    program.componentsStrongConnected();
}
