#include "output/OutputBuilder.h"

#include <iostream>

void VeskOutputBuilder::onAnswerSetFound(Interpretation& interpretation, Program& program) {
    // Flushed with the answer set's other lines (OutputBuilder).
    writeTrueAtoms(interpretation, program, "{", ", ", false, "}\n");
}

void VeskOutputBuilder::onProgramIncoherent() { std::cout << "INCOHERENT" << std::endl; }
