#include "output/OutputBuilder.h"

#include <iostream>

#include "model/ExitStatus.h"

namespace {

// The competition answer to a query the grounder decided: "yes." (10) or "no." (20).
void printGroundedQueryAnswer(bool holds) {
    std::cout << (holds ? "yes." : "no.") << std::endl;
    EXIT_CODE = holds ? vesk::EXIT_ANSWER_FOUND : vesk::EXIT_NO_ANSWER;
}

}  // namespace

void CompetitionOutputBuilder::onAnswerSetFound(Interpretation& interpretation, Program& program) {
    EXIT_CODE = vesk::EXIT_ANSWER_FOUND;
    answered = true;
    std::cout << "ANSWER" << std::endl;
    printTrueAtoms(interpretation, program, ". ", true);
    std::cout << std::endl;
}

void CompetitionOutputBuilder::onProgramIncoherent() {
    EXIT_CODE = vesk::EXIT_NO_ANSWER;
    answered = true;
    std::cout << "INCONSISTENT" << std::endl;
}

void CompetitionOutputBuilder::onQueryAnsweredByGrounding(bool holds, bool) {
    answered = true;
    printGroundedQueryAnswer(holds);
}

void CompetitionOutputBuilder::onRunEnd(const ModelGenerator&, RunEnd end) {
    if (end != RunEnd::Completed && !answered) std::cout << "UNKNOWN" << std::endl;
}

void QueryCompetitionOutputBuilder::onAnswerSetFound(Interpretation&, Program&) {
    EXIT_CODE = vesk::EXIT_NO_ANSWER;
    answered = true;
    std::cout << "ANSWER" << std::endl;
    std::cout << "no." << std::endl;
}

void QueryCompetitionOutputBuilder::onProgramIncoherent() {
    EXIT_CODE = vesk::EXIT_ANSWER_FOUND;
    answered = true;
    std::cout << "ANSWER" << std::endl;
    std::cout << "yes." << std::endl;
}
