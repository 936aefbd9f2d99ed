/*
 * Runs VeskNumericFormat on each fuzz input under fuzzReader()'s checks.
 */
#include "fuzz/FuzzReader.h"
#include "input/VeskNumericFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzReader<VeskNumericFormat>(data, size);
}
