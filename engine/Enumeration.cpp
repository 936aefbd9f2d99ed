// Enumeration by backtracking over the decisions of the last answer set.
//
// After an answer set the decision of the highest level is undone and asserted with the
// other value one level lower, without a reason: the branch of its old value holds no
// further answer set. The level it lands on becomes the enumeration frontier. No backjump,
// restart or learning step undoes a level up to the frontier; a conflict at the frontier
// means that the branch below it is exhausted, and its decision is flipped in turn. So no
// answer set is found twice and nothing accumulates per answer set.
//
// A learned constraint whose backjump would go below the frontier is asserted at the
// frontier instead; it stays sound (its other literals hold there) and is only asserted
// later than it could be. Unit constraints are kept aside and asserted again each time the
// frontier moves down.
//
// Projected enumeration decides the projected atoms before any other atom. Once they are
// all assigned, the projection of every answer set below is the same, so only the decisions
// on projected atoms are flipped: the levels above the last of them are dropped.

#include <algorithm>
#include <iostream>

#include "engine/Settings.h"
#include "engine/ModelGenerator.h"
#include "engine/ProofLog.h"
#include "engine/SearchCompanion.h"
#include "engine/SearchStop.h"
#include "engine/AnswerSink.h"
#include "engine/DecisionHeuristic.h"

void ModelGenerator::configureAnswerSetControl() {
    const vesk::SearchSettings& o = settings;
    const bool weak = !program.weakConstraintLevels.empty() && o.optMode != vesk::OptMode::Ignore;
    enumerationFrontier = 0;
    enumeratedAnswerSets = 0;
    optimalEnumeration = false;
    optimalEnumerationPending = false;
    enumerateByBlocking = o.enumMode == vesk::EnumMode::Record;
    projecting = false;

    if (program.queryType != -1) {
        // A query is decided by its first answer set.
        answerSetMode = program.weakConstraintLevels.empty() ? AnswerSetMode::Enumerate : AnswerSetMode::Optimise;
        return;
    }
    if (o.enumMode == vesk::EnumMode::Brave || o.enumMode == vesk::EnumMode::Cautious) {
        answerSetMode = AnswerSetMode::Consequences;
        braveConsequences = o.enumMode == vesk::EnumMode::Brave;
        return;
    }
    if (weak && o.optMode != vesk::OptMode::Enum) {
        answerSetMode = AnswerSetMode::Optimise;
        optimalEnumerationPending = o.optMode == vesk::OptMode::OptN;
    } else {
        answerSetMode = AnswerSetMode::Enumerate;
    }

    if (o.projectMode != vesk::ProjectMode::Off) {
        const bool statements = o.projectMode == vesk::ProjectMode::Project ||
                                (o.projectMode == vesk::ProjectMode::Auto && program.hasProjectionStatement);
        projectedAtom.assign(program.atoms.size(), 0);
        projectionOrder.clear();
        if (statements) {
            for (unsigned id : program.projectionAtoms)
                if (id > 0 && id < projectedAtom.size() && !projectedAtom[id]) {
                    projectedAtom[id] = 1;
                    projectionOrder.push_back(id);
                }
        } else {
            for (unsigned id = 1; id < program.atoms.size(); ++id)
                if (!program.names.hidden(id)) {
                    projectedAtom[id] = 1;
                    projectionOrder.push_back(id);
                }
        }
        projecting = true;
        enumerateByBlocking = false;
    }
}

void ModelGenerator::noteAnswerSet() {
    ++statistics.answerSets;
    vesk::answerSetReported = 1;
    if (costsShown()) statistics.bestCosts = currentCost();
}

bool ModelGenerator::costsShown() const {
    return !program.weakConstraintLevels.empty() && settings.optMode != vesk::OptMode::Ignore &&
           answerSetMode != AnswerSetMode::Consequences;
}

bool ModelGenerator::flipDecision(unsigned level) {
    if (level == 0) return false;
    std::size_t i = choices.size();
    while (i > 0 && choiceLevels[i - 1] > level) --i;
    if (i == 0 || choiceLevels[i - 1] != level) return false;
    const AtomValue decision = choices[i - 1];

    unroll(level);
    trimChoices(level);

    enumerationFrontier = level - 1;
    assertWithoutReason(*program.atoms[decision.first],
                        decision.second == truth::TRUE_VALUE ? truth::FALSE_VALUE : truth::TRUE_VALUE);
    for (const AtomValue& unit : unitsAboveLevelZero) {
        Atom& a = *program.atoms[unit.first];
        if (interpretation.values[unit.first] != truth::UNDEFINED && a.isTrue() == (unit.second == truth::TRUE_VALUE))
            continue;
        assertWithoutReason(a, unit.second);
    }
    if (enumerationFrontier == 0) unitsAboveLevelZero.clear();
    updateInterpretationWatch();
    return true;
}

void ModelGenerator::assertWithoutReason(Atom& atom, unsigned value) {
    // Above level 0 it is an assumption like a decision: learned constraints take it as a
    // literal of its own (it has no reason to explain it). At level 0 it is a fact.
    if (currentLevel() > 0) {
        markChosen(atom.id);
    }
    setDecisionReason(atom);
    pushAtomInStack(atom, value);
}

unsigned ModelGenerator::lastProjectedDecisionLevel() const {
    for (std::size_t i = choices.size(); i > 0; --i)
        if (projectedAtom[choices[i - 1].first]) return choiceLevels[i - 1];
    return 0;
}

void ModelGenerator::steerDecisionToProjection(unsigned& atomId, unsigned& value) {
    if (!projecting || answerSetMode != AnswerSetMode::Enumerate || projectedAtom[atomId]) return;
    for (unsigned id : projectionOrder) {
        if (interpretation.values[id] == truth::UNDEFINED) {
            atomId = id;
            value = truth::FALSE_VALUE;
            return;
        }
    }
}

bool ModelGenerator::onConflictAtFrontier() {
    if (answerSetMode == AnswerSetMode::Enumerate && currentLevel() > 0) return flipDecision(currentLevel());
    if (answerSetMode == AnswerSetMode::Optimise && optimalEnumerationPending && answerSetCount > 0)
        return beginOptimalEnumeration();
    return false;
}

bool ModelGenerator::onAnswerSet(unsigned maxModels) {
    if (ProofLog::active) {
        if (answerSetMode == AnswerSetMode::Optimise) ProofLog::active->bound(interpretation, program);
        else ProofLog::active->claimAnswerSet(interpretation, program);
    }
    if (answerSetMode == AnswerSetMode::Consequences) return onConsequenceModel(maxModels);
    if (searchingUnderAssumptions) {
        // The search ends here either way: on a core, or on the answer set left in place.
        if (!assumptionViolatedInAnswerSet()) {
            assumptionsHold = true;
            ++answerSetCount;
        }
        return false;
    }

    ++answerSetCount;
    printAnswerSet(true);

    if (answerSetMode == AnswerSetMode::Optimise) {
        bestCost = currentLinearCost();
        if (choices.empty() || !updateAggregateRepresentingWeakConstraints())
            return optimalEnumerationPending && beginOptimalEnumeration();
        return true;
    }

    if (++enumeratedAnswerSets >= maxModels) {
        moreAnswerSetsPossible = !choices.empty();
        return false;
    }
    if (enumerateByBlocking) {
        if (choices.empty()) return false;
        ++statistics.modelConstraints;
        learnRuleModelFound();
        return true;
    }
    if (enumeratedAnswerSets == 1 && deletionPolicy == vesk::DELETE_BY_QUALITY)
        qualityDeletionLimit = std::min(qualityDeletionLimit, enumerationQualityDeletionLimit(initialRuleCount));
    const unsigned level = projecting ? lastProjectedDecisionLevel() : currentLevel();
    return flipDecision(level);
}

// Every answer set goes through here: a parallel search's parent prints each cost once, and
// an answer set it did not hear of would come again with the winner's output.
void ModelGenerator::printAnswerSet(bool separator) {
    noteAnswerSet();
    if (companion != nullptr) companion->answerSetBegins();
    sink->answerSet(interpretation, program);
    if (costsShown()) sink->onAnswerSetFoundWithWeakConstraint(interpretation, program);
    if (separator) sink->onAnswerSetDone();
    else sink->flushAnswerSet();
    if (companion != nullptr) companion->answerSetEnds(currentLinearCost());
}

void ModelGenerator::reportAnswerSetWithoutSearch() {
    if (ProofLog::active) {
        if (answerSetMode == AnswerSetMode::Optimise) {
            bestCost = currentLinearCost();
            ProofLog::active->bound(interpretation, program);
        }
        else ProofLog::active->claimAnswerSet(interpretation, program);
    }
    if (answerSetMode == AnswerSetMode::Consequences) {
        noteAnswerSet();
        foldIntoConsequences();
        if (!sink->defersConsequences()) printConsequences(false);
        return;
    }
    printAnswerSet(false);
    if (answerSetMode == AnswerSetMode::Optimise && optimalEnumerationPending) {
        // The only answer set is the optimal one: listed again as such.
        sink->answerSet(interpretation, program);
        sink->onAnswerSetFoundWithWeakConstraint(interpretation, program);
        sink->flushAnswerSet();
    }
}
