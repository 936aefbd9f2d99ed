/*
 * Runs GringoNumericFormat on each fuzz input under fuzzReader()'s checks.
 */
#include "fuzz/FuzzReader.h"
#include "input/GringoNumericFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzReader<GringoNumericFormat>(data, size);
}
