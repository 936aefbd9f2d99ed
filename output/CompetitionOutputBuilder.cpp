#include "output/OutputBuilder.h"

#include <iostream>

#include "driver/ExitCodes.h"

void CompetitionOutputBuilder::onAnswerSetFound(Interpretation& interpretation, Program& program) {
    EXIT_CODE = 10;
    std::cout << "ANSWER" << std::endl;
    printTrueAtoms(interpretation, program, ". ", true);
    std::cout << std::endl;
}

void CompetitionOutputBuilder::onProgramIncoherent() {
    EXIT_CODE = 20;
    std::cout << "INCONSISTENT" << std::endl;
}
