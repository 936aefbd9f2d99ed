// Search under assumptions, for core-guided optimisation: the assumptions are decided before
// any decision of the heuristic, and an assumption found violated yields a core, the set of
// assumptions whose decisions its value follows from.

#include "engine/ModelGenerator.h"
#include "engine/StabilityCheck.h"

bool ModelGenerator::decideAssumption() {
    // Once the heuristic has decided, every assumption was assigned and held; backjumps keep
    // the levels below, so they still do.
    if (!choices.empty() && assumedAtom[choices.back().first] == 0) return false;
    const unsigned* values = interpretation.values;
    for (const AtomValue& assumption : assumptions) {
        const unsigned value = values[assumption.first];
        if (value == truth::UNDEFINED) {
            currentChoice = assumption;
            nextLevel();
            choices.push_back(currentChoice);
            choiceLevels.push_back(currentLevel());
            markChosen(assumption.first);
            setDecisionReason(*program.atoms[assumption.first]);
            return true;
        }
        if (value != assumption.second) {
            collectAssumptionCore(assumption.first);
            assumptionViolated = true;
            return false;
        }
    }
    return false;
}

bool ModelGenerator::assumptionViolatedInAnswerSet() {
    for (const AtomValue& assumption : assumptions) {
        if (interpretation.values[assumption.first] == assumption.second) continue;
        collectAssumptionCore(assumption.first);
        assumptionViolated = true;
        return true;
    }
    return false;
}

void ModelGenerator::collectAssumptionCore(unsigned atomId) {
    assumptionCore.clear();
    assumptionCore.push_back(atomId);
    // Depth-first over the reasons, each atom once: an atom of level 0 follows from the
    // program, a decision is an assumption (the heuristic decides only once all hold).
    std::vector<unsigned char> seen(program.atoms.size(), 0);
    std::vector<unsigned> pending(1, atomId);
    std::vector<unsigned> antecedents;
    seen[atomId] = 1;
    while (!pending.empty()) {
        const unsigned x = pending.back();
        pending.pop_back();
        antecedents.clear();
        appendAntecedents(antecedents, x, atomReasons[x]);
        for (unsigned y : antecedents) {
            if (y == 0 || seen[y] != 0) continue;
            seen[y] = 1;
            if (atomLevels[y] <= 0) continue;
            if (chosen(y)) assumptionCore.push_back(y);
            else pending.push_back(y);
        }
    }
}

void ModelGenerator::setCoreAside() {
    assumptionCores.push_back(assumptionCore);
    for (unsigned atom : assumptionCore) assumedAtom[atom] = 0;
    std::size_t kept = 0;
    for (const AtomValue& assumption : assumptions)
        if (assumedAtom[assumption.first] != 0) assumptions[kept++] = assumption;
    assumptions.resize(kept);
    assumptionViolated = false;
}

ModelGenerator::AssumptionOutcome ModelGenerator::solveUnderAssumptions() {
    configureAnswerSetControl();
    // One answer set, printed by the caller: its costs are read from the program.
    answerSetMode = AnswerSetMode::Enumerate;
    searchingUnderAssumptions = true;
    assumptionCores.clear();
    assumedAtom.assign(program.atoms.size(), 0);
    for (const AtomValue& assumption : assumptions) assumedAtom[assumption.first] = 1;

    statistics.propagationStarted = Statistics::now();
    if (program.incoherent || !initialPropagation()) return AssumptionOutcome::NoAnswerSet;
    statistics.searchStarted = Statistics::now();
    updateInterpretationWatch();
    if (isInterpretationTotal()) {
        while (assumptionViolatedInAnswerSet()) setCoreAside();
        if (!program.allComponentsHeadCycleFree && (++statistics.modelChecks, !stabilityCheck->isStable(interpretation)))
            return AssumptionOutcome::NoAnswerSet;
        ++answerSetCount;
        return AssumptionOutcome::Hold;
    }
    for (;;) {
        backtracking();
        if (interrupted) return AssumptionOutcome::Interrupted;
        if (optimumFoundElsewhere) return AssumptionOutcome::OptimumElsewhere;
        if (assumptionsHold) return AssumptionOutcome::Hold;
        if (!assumptionViolated) return AssumptionOutcome::NoAnswerSet;
        // The core's assumptions are left out until the caller relaxes it: the next core
        // found is disjoint from it. What was learned holds without assumptions and stays.
        setCoreAside();
        unroll(1);
        trimChoices(1);
    }
}
