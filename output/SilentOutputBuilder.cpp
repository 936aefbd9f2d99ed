#include "output/OutputBuilder.h"

#include <iostream>

void SilentOutputBuilder::onAnswerSetFound(Interpretation& interpretation, Program& program) {
    // Flushed with the answer set's other lines (OutputBuilder).
    writeTrueAtoms(interpretation, program, "{", ", ", false, "}\n");
}

void SilentOutputBuilder::onProgramIncoherent() {}
