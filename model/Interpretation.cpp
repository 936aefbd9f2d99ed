/*
 * Defines the global interpretation pointer and resets the values that atoms read by id.
 */
#include "model/Interpretation.h"

Interpretation* currentInterpretation = nullptr;

void Interpretation::init(unsigned count) {
    delete[] values;
    // One entry is allocated even for count 0, because values[0] is written unconditionally.
    values = new unsigned[count > 0 ? count : 1];
    values[0] = truth::UNDEFINED;
    for (unsigned i = 1; i < count; ++i) values[i] = truth::UNDEFINED;
    size = count;
    firstUndefined = 1;
    lastUndefined = count > 0 ? count - 1 : 0;
}
