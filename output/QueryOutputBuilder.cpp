/*
 * Turns the outcome of the search into the query's one-line answer, flushed at once.
 */
#include "output/OutputBuilder.h"

#include <iostream>

void QueryOutputBuilder::onAnswerSetFound(Interpretation&, Program&) { std::cout << "no." << std::endl; }

void QueryOutputBuilder::onProgramIncoherent() { std::cout << "yes." << std::endl; }
