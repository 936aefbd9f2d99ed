#include "output/OutputBuilder.h"

#include <iostream>

void VeskOutputBuilder::onAnswerSetFound(Interpretation& interpretation, Program& program) {
    std::cout << '{';
    printTrueAtoms(interpretation, program, ", ", false);
    std::cout << '}' << std::endl;
}

void VeskOutputBuilder::onProgramIncoherent() { std::cout << "INCOHERENT" << std::endl; }
