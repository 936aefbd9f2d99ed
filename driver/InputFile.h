#pragma once

#include <string>
#include <vector>

namespace vesk {

// The input named by the operands: nullptr for standard input ("-", "--stdin"
// or no operand), the file name otherwise. More than one file is an error:
// returns false and describes it in message.
bool chooseInputFile(const std::vector<const char*>& operands, const char*& file, std::string& message);

// Makes standard input read the chosen file; false with a message when it cannot be opened.
bool redirectStandardInput(const char* file, std::string& message);

}  // namespace vesk
