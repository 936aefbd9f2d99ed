/*
 * Keeps a pointer to the run's verdicts and turns what they hold at the moment of asking into an
 * exit status.
 */
#include "driver/ExitStatus.h"

#include "model/ExitStatus.h"

namespace vesk {

namespace {
const Verdicts* volatile watched = nullptr;
volatile VerdictStatuses watchedRules = VerdictStatuses::Plain;
}  // namespace

void decideStatusFrom(const Verdicts* verdicts, VerdictStatuses rules) {
    // The rules are stored first, so a signal handler that sees the new verdicts also sees their
    // rules.
    watchedRules = rules;
    watched = verdicts;
}

int reportedStatus() {
    const Verdicts* v = watched;
    if (v == nullptr) return 0;
    // An optimum decides under all rules, Plain included.
    if (v->optimum) return EXIT_SEARCH_COMPLETE;
    const VerdictStatuses rules = watchedRules;
    if (rules == VerdictStatuses::Plain) return EXIT_DONE;
    if (v->groundedQuery != 0) return v->groundedQuery == 1 ? EXIT_ANSWER_FOUND : EXIT_NO_ANSWER;
    const bool query = rules == VerdictStatuses::QueryCompetition;
    if (v->answerSets > 0) return query ? EXIT_NO_ANSWER : EXIT_ANSWER_FOUND;
    if (v->incoherent) return query ? EXIT_ANSWER_FOUND : EXIT_NO_ANSWER;
    return EXIT_DONE;
}

}  // namespace vesk
