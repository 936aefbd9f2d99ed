#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

class Program;

// Counters of one run, which the statistics report (output/StatisticsReport.h) and the JSON
// document show. The engine bumps them with plain ++ wherever the event happens; nothing else
// reads them during the search.
struct Statistics {
    typedef std::chrono::steady_clock Clock;

    std::uint64_t decisions = 0;
    std::uint64_t trueDecisions = 0;         // decisions that made the atom true
    std::uint64_t conflicts = 0;
    std::uint64_t propagations = 0;          // assignments propagated (taken from the queue)
    std::uint64_t restarts = 0;              // restarts of the schedule (not level-0 backjumps)
    std::uint64_t learnedConstraints = 0;    // from conflicts
    std::uint64_t learnedLiterals = 0;       // their total length
    std::uint64_t minimisedLiterals = 0;     // literals dropped from them as implied by the others
    std::uint64_t learnedLevels = 0;         // their total quality (distinct decision levels)
    std::uint64_t unitLearned = 0;           // of one literal: a backjump to level 0
    std::uint64_t deletedConstraints = 0;
    std::uint64_t deletionRounds = 0;
    std::uint64_t unfoundedSets = 0;         // non-empty unfounded sets made false
    std::uint64_t unfoundedAtoms = 0;
    std::uint64_t modelChecks = 0;           // stability checks of total assignments
    std::uint64_t unstableModels = 0;        // ... that found an unfounded set
    std::uint64_t partialModelChecks = 0;    // re-checks after a loop formula backjump
    std::uint64_t loopFormulas = 0;          // constraints learned from failed checks
    std::uint64_t modelConstraints = 0;      // constraints learned from answer sets
    std::uint64_t answerSets = 0;
    std::uint64_t heuristicNotifications = 0;
    std::uint64_t lookaheadProbes = 0;       // trial propagations of look-ahead heuristics
    std::uint64_t lookaheadFailed = 0;       // ... that ended in a conflict
    bool sharing = false;                    // the search took part in a parallel run's exchange
    std::uint64_t sharedOffered = 0;         // learned constraints given to the other searches
    std::uint64_t sharedReceived = 0;        // the others' constraints read
    std::uint64_t sharedAdded = 0;           // ... of them added (not satisfied at level 0), units included
    std::uint64_t sharedUnits = 0;           // ... added as units asserted at level 0
    std::uint64_t sharedLost = 0;            // the others' constraints overwritten before they were read
    std::vector<std::int64_t> bestCosts;     // of the last answer set of an optimisation, highest level first

    Clock::time_point started = Clock::now();  // the engine's construction: reading begins
    Clock::time_point readDone{};
    Clock::time_point propagationStarted{};
    Clock::time_point searchStarted{};

    static Clock::time_point now() { return Clock::now(); }
};

// The make-up of a program, as the statistics report it.
struct ProgramCounts {
    std::uint64_t atoms = 0, named = 0, aggregateAtoms = 0;
    std::uint64_t rules = 0, normal = 0, disjunctive = 0, constraints = 0, ruleLiterals = 0;
    std::uint64_t facts = 0, choiceRules = 0, counts = 0, sums = 0;
    std::uint64_t weakConstraints = 0, weakLevels = 0;
    std::uint64_t components = 0, cyclic = 0, headCycleFree = 0;
};
ProgramCounts countProgram(const Program& program);
