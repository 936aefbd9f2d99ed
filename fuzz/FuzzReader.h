#pragma once

// The body every reader's fuzz target shares: parse the bytes into a ContractBuilder, which
// traps on a broken promise; a parse that returns must have ended the program. A bad input
// is an exception, which is fine.

#include <cstddef>
#include <cstdint>

#include "fuzz/ContractBuilder.h"
#include "input/ParseError.h"

template <class Reader>
int fuzzReader(const std::uint8_t* data, std::size_t size) {
    ContractBuilder builder;
    Reader reader(&builder);
    try {
        reader.parse(reinterpret_cast<const char*>(data), size);
        if (!builder.ended) __builtin_trap();
    } catch (const vesk::ProgramError&) {
    } catch (const vesk::IncoherentInput&) {
    }
    return 0;
}
