#pragma once

// How a reader stops on malformed input: a ParseError whose message says where and what,
// for example
//
//     Error during parsing.
//     line 10: unsigned integer expected
//
// (the driver writes it below the banner). Every reader reports through it, so the messages
// of all formats look alike.

#include <cstddef>
#include <cstring>
#include <string>

#include "model/ExitStatus.h"
#include "model/ProgramError.h"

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

class ParseError : public ProgramError {
public:
    // A message of its own, in whole lines.
    explicit ParseError(const std::string& message) : ProgramError(message) {}
    // `what` was found or expected at `offset` of the input; `hint` (whole lines) follows.
    ParseError(const char* data, std::size_t size, std::size_t offset, const std::string& what,
               const std::string& hint = std::string())
        : ProgramError("Error during parsing.\nline " + std::to_string(lineAt(data, size, offset)) + ": " + what +
                       "\n" + hint) {}
};

// Thrown by a reader that meets a rule no answer set can satisfy before the program is
// complete (an integrity constraint with an empty body, the false atom made true): reading
// stops, and the verdict is the driver's.
struct IncoherentInput {};

// What a reader has to say about an input that it reads on: the driver writes it on
// standard error.
struct ReaderNote {
    enum Kind {
        Warning,          // "vesk: warning: " and the text
        GroundingMessage  // a message of the grounder: below the banner and an empty line
    };
    Kind kind;
    std::string text;  // one line, without the line break
};

// The note as it is written on standard error: whole lines.
inline std::string noteLines(const ReaderNote& note) {
    if (note.kind == ReaderNote::Warning) return "vesk: warning: " + note.text + "\n";
    return std::string(BANNER) + "\n\n" + note.text + "\n";
}

}  // namespace vesk
