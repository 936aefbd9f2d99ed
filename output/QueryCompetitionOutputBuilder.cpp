/*
 * Answers a query in two lines and leaves the verdict in EXIT_CODE as well: 20 with "no.", 10 with
 * "yes.".
 */
#include "output/OutputBuilder.h"

#include <iostream>

#include "driver/ExitCodes.h"

void QueryCompetitionOutputBuilder::onAnswerSetFound(Interpretation&, Program&) {
    EXIT_CODE = 20;
    std::cout << "ANSWER" << std::endl;
    std::cout << "no." << std::endl;
}

void QueryCompetitionOutputBuilder::onProgramIncoherent() {
    EXIT_CODE = 10;
    std::cout << "ANSWER" << std::endl;
    std::cout << "yes." << std::endl;
}
