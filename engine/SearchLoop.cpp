// The run (mg) and the conflict-driven search loop.

#include <iostream>

#include "engine/Settings.h"
#include "engine/AnswerSink.h"
#include "engine/ModelGenerator.h"
#include "engine/ProofLog.h"
#include "engine/SearchCompanion.h"
#include "engine/SearchStop.h"
#include "engine/DecisionHeuristic.h"
#include "engine/StabilityCheck.h"

void ModelGenerator::onModelFound() { printAnswerSet(false); }

void ModelGenerator::mg() {
    if (program.errorFromGrounding) return;

    if (program.queryAnsweredByGrounding) {
        sink->queryAnsweredByGrounding(program.queryAnswerFromGrounding != 0, program.queryType != 0);
        return;
    }

    if (settings.printProgram) {
        sink->onProgramText(program);
        return;
    }

    // The optimum is proven in the optimisation modes only.
    configureAnswerSetControl();
    const auto reportOptimum = [&]() {
        if (answerSetMode != AnswerSetMode::Optimise && !optimalEnumeration) return;
        if (ProofLog::active) ProofLog::active->claimOptimum(program, bestCost);
        sink->optimum();
    };

    // Only the placeholder: one empty answer set (unless an empty rule makes it incoherent).
    if (program.atoms.size() <= 1 && !program.incoherent) {
        if (ProofLog::active) {
            if (answerSetMode == AnswerSetMode::Optimise) ProofLog::active->bound(interpretation, program);
            else ProofLog::active->claimAnswerSet(interpretation, program);
        }
        onModelFound();
        reportOptimum();
        return;
    }

    sink->onSearchStart();

    statistics.propagationStarted = Statistics::now();
    if (!initialPropagation()) {
        if (ProofLog::active) ProofLog::active->claimNoAnswerSet();
        sink->incoherent();
        return;
    }
    statistics.searchStarted = Statistics::now();

    updateInterpretationWatch();
    if (!isInterpretationTotal()) {
        if (settings.simplifyProgram && program.allComponentsHeadCycleFree) {
            program.reduceProgram();
            initialRuleCount = static_cast<unsigned>(program.rules.size());
            qualityDeletionLimit = initialQualityDeletionLimit(initialRuleCount);
        }
        backtracking();
        // Interrupted: the answer sets printed so far stand, no verdict (main reports it).
        if (interrupted) return;
        if (answerSetCount == 0 && !answerSetFoundElsewhere) {
            if (ProofLog::active) ProofLog::active->claimNoAnswerSet();
            sink->incoherent();
            return;
        }
    } else if (program.allComponentsHeadCycleFree || (++statistics.modelChecks, stabilityCheck->isStable(interpretation))) {
        reportAnswerSetWithoutSearch();
    } else {
        if (ProofLog::active) {
            ProofLog::active->trustedEmptyClause();
            ProofLog::active->claimNoAnswerSet();
        }
        sink->incoherent();
        return;
    }

    printDeferredConsequences();
    reportOptimum();
}

void ModelGenerator::backtracking() {
    // With a query the first answer set decides the answer ("no."): printing it once per
    // further answer set would repeat the verdict.
    const unsigned maxModels =
        program.queryType != -1 ? 1u : static_cast<unsigned>(settings.numberOfModels);
    vesk::interruptPolled = 1;

    if (optimalEnumerationPending) {
        // The optimum is searched above a base level (see OptimalAnswerSets.cpp).
        nextLevel();
        enumerationFrontier = currentLevel();
    }

    // The total assignment in hand: print it when it is an answer set and learn from it.
    // False when the search is over.
    auto onTotal = [&]() -> bool {
        // A bound imposed from outside first: the assignment is looked at again under it.
        if (answerSetMode == AnswerSetMode::Optimise && hasPendingCostBound()) return applyPendingCostBound();
        if (!program.allComponentsHeadCycleFree) ++statistics.modelChecks;
        if (program.allComponentsHeadCycleFree || stabilityCheck->isStable(interpretation)) return onAnswerSet(maxModels);
        ++statistics.unstableModels;
        if (currentLevel() <= enumerationFrontier) {
            if (ProofLog::active) ProofLog::active->trustedEmptyClause();
            return onConflictAtFrontier();
        }
        return learnRuleModelCheckerFailure();
    };

    for (;;) {
        if (vesk::interruptRequested) {
            interrupted = true;
            return;
        }
        // With --verbose the sink reads the clock only every 64th turn: the loop pays a counter.
        if (settings.verbose && (++progressPolls & 63u) == 0) sink->onProgress(*this);

        updateInterpretationWatch();
        if (propagationStack.empty() && conflictAtom == 0) {
            // Another search found a cheaper answer set: aim below its cost. (The poll also lets
            // the search of a parallel run's main process tend to the other searches.)
            const std::uint64_t elsewhere = companion != nullptr ? companion->cheapestCostElsewhere() : UINT64_MAX;
            if (elsewhere != UINT64_MAX && answerSetMode == AnswerSetMode::Optimise &&
                program.weakConstraintAggregate != nullptr) {
                if (elsewhere < program.weakConstraintAggregate->lowerBound && elsewhere < pendingCostBound) {
                    answerSetFoundElsewhere = true;
                    pendingCostBound = elsewhere;
                }
            }
            // An answer set as cheap as a proven lower bound is optimal: branch and bound has
            // nothing cheaper left to find, the search by cores nothing to prove.
            if (elsewhere != UINT64_MAX && elsewhere <= companion->costLowerBound() &&
                (answerSetMode == AnswerSetMode::Optimise || searchingUnderAssumptions) && !optimalEnumerationPending) {
                answerSetFoundElsewhere = true;
                costBoundExhausted = true;
                optimumFoundElsewhere = true;
                return;
            }
            // Nothing to propagate: a total assignment (e.g. after a restart fixed everything
            // at level 0) is handled as such; otherwise decide.
            if (isInterpretationTotal()) {
                if (!onTotal()) return;
                continue;
            }
            if (answerSetMode == AnswerSetMode::Optimise && hasPendingCostBound()) {
                if (!applyPendingCostBound()) return;
                continue;
            }
            // After an unfounded set, look for the next one before deciding further.
            if (partialCheckDue) {
                if (!checkPartialAssignment()) return;
                if (conflictAtom != 0) continue;
            }
            // Every few conflicts what the other searches learned joins this one's constraints,
            // at whatever level it is; after a backjump or an assignment the loop looks again
            // (a unit propagated at level 0 may have made the assignment total).
            if (exchange != nullptr && sharedDue()) {
                const unsigned level = currentLevel();
                const std::size_t assigned = trail.size();
                if (!takeShared()) return;
                if (!propagationStack.empty() || currentLevel() != level || trail.size() != assigned) continue;
            }
            // Under assumptions, they are the first decisions.
            if (!searchingUnderAssumptions || !decideAssumption()) {
                if (assumptionViolated) return;
                makeAChoice();
            }
            ++statistics.decisions;
            statistics.trueDecisions += currentChoice.second == truth::TRUE_VALUE;
            propagationStack.push_back(currentChoice);
        }

        if (propagate()) {
            deleteLearnedConstraintsAfterPropagation();
            updateInterpretationWatch();
            if (!isInterpretationTotal()) continue;
            if (!onTotal()) return;
            continue;
        }

        // Conflict. At the frontier the branch below it is exhausted.
        ++statistics.conflicts;
        if (currentLevel() <= enumerationFrontier) {
            if (!onConflictAtFrontier()) return;
            continue;
        }
        const unsigned uip = calculateFirstUIP();
        unsigned level = 0;
        VeskRule* rule = learnRule(uip, level);
        if (level == 0xFFFFFFFFu || rule == nullptr) return;
        if (exchange != nullptr) shareLearned(*static_cast<LearnedVeskRule*>(rule));
        ++statistics.learnedConstraints;
        statistics.learnedLiterals += rule->literals.size();
        statistics.learnedLevels += static_cast<LearnedVeskRule*>(rule)->lbd;

        activityIncrement *= activityFactor;
        ++conflictsSinceNotification;
        ++conflictsSinceRestart;

        if (rule->literals.size() == 1) {
            // Backjump to level 0: counts as a restart for the schedule.
            ++statistics.unitLearned;
            conflictsSinceRestart = 0;
            ++restartCount;
            updateRestartThreshold();
        }

        if (conflictsSinceNotification == 100) {
            conflictsSinceNotification = 0;
            ++statistics.heuristicNotifications;
            decisionHeuristic->onReachedANumberOfConflicts();
        }

        if (restartDue(static_cast<LearnedVeskRule*>(rule)->lbd)) {
            ++restartCount;
            ++statistics.restarts;
            conflictsSinceRestart = 0;
            if (!restart()) return;
            // Back at level 0: the others' constraints are read before the next decision.
            nextSharedRead = 0;
            continue;
        }

        deleteLearnedConstraintsAfterConflict();

        // Never below the frontier: the constraint is asserted there instead.
        if (level < backjumpFloor()) level = backjumpFloor();
        unroll(level);
        trimChoices(level);

        // Assert the learned constraint: its first literal becomes false.
        const Literal literal = rule->literals[rule->firstWatch];
        Atom& atom = *literal.getAtom();
        setReason(atom, Reason(rule));
        const unsigned value = literal.isPositive() ? truth::FALSE_VALUE : truth::TRUE_VALUE;
        pushAtomInStack(atom, value);
        if (rule->literals.size() == 1 && currentLevel() > 0) unitsAboveLevelZero.emplace_back(atom.id, value);
        if (rule->isLearned()) {
            LearnedVeskRule& learned = static_cast<LearnedVeskRule&>(*rule);
            backtrackingStack.push(&learned.lockCount);
            learned.lockCount = 1;
        }
    }
}
