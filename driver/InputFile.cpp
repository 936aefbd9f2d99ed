/*
 * Picks the one program source among the operands, then reopens stdin on it, so code that reads
 * stdin gets the file. Both steps report failure by returning false with a message.
 */
#include "driver/InputFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vesk {

namespace {

bool meansStandardInput(const char* operand) {
    return std::strcmp(operand, "-") == 0 || std::strcmp(operand, "--") == 0;
}

}  // namespace

bool chooseInputFile(const std::vector<const char*>& operands, const char*& file, std::string& message) {
    file = nullptr;
    bool standardInput = false;
    for (const char* operand : operands) {
        // Standard input may be named repeatedly; a clash with a file is checked after the loop,
        // whatever the order.
        if (meansStandardInput(operand)) {
            standardInput = true;
            continue;
        }
        // Names are not compared, so the same file given twice is refused too.
        if (file != nullptr) {
            message = "vesk: more than one input file given ('" + std::string(file) + "' and '" + operand +
                      "'); vesk reads one program";
            return false;
        }
        file = operand;
    }
    if (file != nullptr && standardInput) {
        message = "vesk: both standard input and the file '" + std::string(file) + "' given as input";
        return false;
    }
    return true;
}

bool redirectStandardInput(const char* file, std::string& message) {
    struct stat info;
    if (::stat(file, &info) != 0) {
        message = "vesk: cannot open input file '" + std::string(file) + "': " + std::strerror(errno);
        return false;
    }
    // Opening a directory for reading can succeed and fail only at the first read.
    if (S_ISDIR(info.st_mode)) {
        message = "vesk: cannot read input file '" + std::string(file) + "': it is a directory";
        return false;
    }
    // A failed freopen has already closed the old stdin.
    if (std::freopen(file, "rb", stdin) == nullptr) {
        message = "vesk: cannot open input file '" + std::string(file) + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace vesk
