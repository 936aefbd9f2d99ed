#include "output/OutputBuilder.h"

#include <iostream>

void SilentOutputBuilder::onAnswerSetFound(Interpretation& interpretation, Program& program) {
    std::cout << '{';
    printTrueAtoms(interpretation, program, ", ", false);
    std::cout << '}' << std::endl;
}

void SilentOutputBuilder::onProgramIncoherent() {}
