#pragma once

// The message of a reader that meets malformed input: the banner, the line
// "Error during parsing." and then where and what, for example
//
//     VESK 1.0[ BETA ]
//
//     Error during parsing.
//     line 10: unsigned integer expected
//
// Every reader reports through these, so the messages of all formats look alike.

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/ExitStatus.h"

namespace vesk {

// The 1-based line that holds the byte at `offset` of `data` (the end of the
// input counts as the line after its last line break).
inline std::size_t lineAt(const char* data, std::size_t size, std::size_t offset) {
    if (offset > size) offset = size;
    std::size_t line = 1;
    const char* p = data;
    const char* end = data + offset;
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (nl == nullptr) break;
        ++line;
        p = nl + 1;
    }
    return line;
}

// Writes the parse error on standard error; `what` says what was found or
// expected at `offset`. The caller may add a hint and then ends the process.
inline void printParseError(const char* data, std::size_t size, std::size_t offset, const std::string& what) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n\nError during parsing.\nline %zu: %s\n", BANNER, lineAt(data, size, offset),
                 what.c_str());
}

}  // namespace vesk
