#pragma once

#include <cstddef>

class ProgramBuilder;

namespace vesk {

// Reads a ground program with the reader of the format its beginning shows (aspif, smodels
// or the native numeric format). Input that shows none goes to the smodels reader when
// `smodelsWhenUnknown` is set and to the native one otherwise, which report it.
void readAnyFormat(const char* data, std::size_t size, ProgramBuilder* builder, bool smodelsWhenUnknown);

}  // namespace vesk
