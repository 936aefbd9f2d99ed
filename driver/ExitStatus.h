#pragma once

#include "engine/AnswerSink.h"

namespace vesk {

// How the verdicts of a run give its exit status when the standard statuses are not asked for.
enum class VerdictStatuses {
    Plain,             // 0, or 30 after an optimum
    Competition,       // 10 an answer set, 20 none
    QueryCompetition,  // 10 the query holds (no answer set), 20 it does not
};

// The verdicts the exit status is decided from (null: nothing reported yet), and how.
void decideStatusFrom(const Verdicts* verdicts, VerdictStatuses rules);

// The status of what the run has reported: 30 after an optimum; in the competition formats
// 10 or 20 for the answer given (also for a query the grounder decided); else 0. Safe in a
// signal handler.
int reportedStatus();

}  // namespace vesk
