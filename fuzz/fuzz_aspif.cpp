/*
 * Runs AspifFormat on each fuzz input under fuzzReader()'s checks.
 */
#include "fuzz/FuzzReader.h"
#include "input/AspifFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzReader<AspifFormat>(data, size);
}
