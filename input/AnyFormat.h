#pragma once

#include <cstddef>
#include <vector>

#include "input/ParseError.h"

class ProgramBuilder;

namespace vesk {

// Reads a ground program with the reader of the format its beginning shows (aspif, smodels
// or the native numeric format). Input that shows none goes to the smodels reader when
// `smodelsWhenUnknown` is set and to the native one otherwise, which report it. Throws
// vesk::ParseError and vesk::IncoherentInput (input/ParseError.h); what the reader has to
// say is appended to `notes`, also when it throws.
void readAnyFormat(const char* data, std::size_t size, ProgramBuilder* builder, bool smodelsWhenUnknown,
                   std::vector<ReaderNote>& notes);

}  // namespace vesk
