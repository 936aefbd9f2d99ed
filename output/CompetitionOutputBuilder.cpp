/*
 * Prints the outcome of a run as keywords on standard output, flushing as it goes. For a query
 * run, finding an answer set means "no." and finding none means "yes.". The callbacks that print a
 * result set answered, which onRunEnd reads at the end.
 */
#include "output/OutputBuilder.h"

#include <iostream>

void CompetitionOutputBuilder::onAnswerSetFound(Interpretation& interpretation, Program& program) {
    answered = true;
    std::cout << "ANSWER" << std::endl;
    writeTrueAtoms(interpretation, program, "", ". ", true, "");
    std::cout << std::endl;
}

void CompetitionOutputBuilder::onProgramIncoherent() {
    answered = true;
    std::cout << "INCONSISTENT" << std::endl;
}

void CompetitionOutputBuilder::onQueryAnsweredByGrounding(bool holds, bool) {
    answered = true;
    std::cout << (holds ? "yes." : "no.") << std::endl;
}

void CompetitionOutputBuilder::onIncoherentInput() {
    answered = true;
    std::cout << "INCONSISTENT" << std::endl;
}

// UNKNOWN appears only when the run was stopped before a callback printed a result.
void CompetitionOutputBuilder::onRunEnd(const ModelGenerator&, RunEnd end) {
    if (end != RunEnd::Completed && !answered) std::cout << "UNKNOWN" << std::endl;
}

void QueryCompetitionOutputBuilder::onAnswerSetFound(Interpretation&, Program&) {
    answered = true;
    std::cout << "ANSWER" << std::endl;
    std::cout << "no." << std::endl;
}

void QueryCompetitionOutputBuilder::onProgramIncoherent() {
    answered = true;
    std::cout << "ANSWER" << std::endl;
    std::cout << "yes." << std::endl;
}
