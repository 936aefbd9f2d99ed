#pragma once

#include <stdexcept>
#include <string>

namespace vesk {

// A program the solver cannot take: malformed input, a statement it does not support, costs
// that do not fit 64 bits. The message is what the run writes on standard error below the
// banner and an empty line: one or more lines, each ending in a line break. The driver
// writes it and ends the run with the fatal status.
class ProgramError : public std::runtime_error {
public:
    explicit ProgramError(const std::string& message) : std::runtime_error(message) {}
    const char* message() const { return what(); }
};

}  // namespace vesk
