#pragma once

class ModelGenerator;

namespace vesk {

// --verbose: a table on standard error while the search runs. The header before the
// search, then about once a second a line: seconds since the start, conflicts, decisions,
// restarts, learned constraints kept, answer sets found and, when optimising, the best
// cost so far.
void printProgressHeader();
void printProgressLine(const ModelGenerator& engine);

// Prints a line when a second has passed since the last one.
void printProgressWhenDue(const ModelGenerator& engine);

}  // namespace vesk
