#pragma once

#include <string>

#include "model/ExitStatus.h"

namespace vesk {

// The one way the driver ends a run it cannot carry out: flushes standard output, writes
// "vesk: MESSAGE" on standard error and exits with STATUS.
[[noreturn]] void fatalError(const std::string& message, int status = EXIT_FATAL);

}  // namespace vesk
