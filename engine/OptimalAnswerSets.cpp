// All optimal answer sets (optN): the optimum is searched first with the strict bound, then
// every answer set of that cost is enumerated.
//
// What the first phase derives under the strict bound "cheaper than the best so far" does
// not hold for answer sets as cheap as the optimum. The first phase therefore runs above a
// base level without decision opened after the level-0 propagation; level 0 holds only what
// follows from the program. At the optimum the base level is undone, every learned
// constraint is dropped, and the second phase enumerates from level 0 with the bound
// "not dearer than the optimum".

#include "engine/ModelGenerator.h"
#include "engine/ProofLog.h"

bool ModelGenerator::beginOptimalEnumeration() {
    // The optimum is proven here; what follows enumerates under a weaker bound.
    if (ProofLog::active) ProofLog::active->claimOptimum(program, bestCost);
    optimalEnumerationPending = false;
    optimalEnumeration = true;
    unroll(1);
    trimChoices(1);
    propagationStack.clear();
    enumerationFrontier = 0;
    unitsAboveLevelZero.clear();
    for (auto node = program.learnedConstraints.first(); node != nullptr;) {
        auto next = node->next;
        removeLearnedConstraint(node);
        node = next;
    }

    answerSetMode = AnswerSetMode::Enumerate;
    enumeratedAnswerSets = 0;
    // Without an aggregate every weight is 0: every answer set is optimal.
    if (Aggregate* aggregate = program.weakConstraintAggregate) {
        aggregate->lowerBound = bestCost + 1;
        aggregateIsFalse(*aggregate);
    }
    updateInterpretationWatch();
    return true;
}
