/*
 * Prints each answer set as a heading line and a line of atoms, and the same verdict whether the
 * input or the program turns out incoherent.
 */
#include "output/OutputBuilder.h"

#include <iostream>

void ThirdCompetitionOutputBuilder::onAnswerSetFound(Interpretation& interpretation, Program& program) {
    std::cout << "ANSWER SET FOUND" << std::endl;
    // Every atom, the last included, is followed by the separator, so a and b give "a. b. "; the
    // endl after it ends the line and flushes it.
    writeTrueAtoms(interpretation, program, "", ". ", true, "");
    std::cout << std::endl;
}

void ThirdCompetitionOutputBuilder::onProgramIncoherent() { std::cout << "INCONSISTENT" << std::endl; }

void ThirdCompetitionOutputBuilder::onIncoherentInput() { std::cout << "INCONSISTENT" << std::endl; }
