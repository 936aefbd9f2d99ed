#include "output/OutputBuilder.h"

#include <iostream>

void VeskOutputBuilder::onAnswerSetFound(Interpretation& interpretation, Program& program) {
    // Flushed with the answer set's other lines (OutputBuilder).
    answerText.assign(1, '{');
    appendTrueAtoms(answerText, interpretation, program, ", ", false);
    answerText += "}\n";
    write(answerText);
}

void VeskOutputBuilder::onProgramIncoherent() { std::cout << "INCOHERENT" << std::endl; }
