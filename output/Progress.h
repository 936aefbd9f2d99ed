#pragma once

#include "engine/Settings.h"

class ModelGenerator;

namespace vesk {

// --verbose: a table on standard error while the search runs. The header before the
// search, then about once a second a line: seconds since the start, conflicts, decisions,
// restarts, learned constraints kept, answer sets found and, when optimising, the best
// cost so far.
void printProgressHeader();
void printProgressLine(const ModelGenerator& engine);

// Turns of the search loop since the clock was last read.
extern unsigned progressPolls;
// Prints a line when a second has passed since the last one.
void printProgressWhenDue(const ModelGenerator& engine);

// Called at every turn of the search loop: with --verbose it reads the clock only every
// 64th turn, so the loop pays a counter increment.
inline void pollProgress(const ModelGenerator& engine) {
    if (settings.verbose && (++progressPolls & 63u) == 0) printProgressWhenDue(engine);
}

}  // namespace vesk
