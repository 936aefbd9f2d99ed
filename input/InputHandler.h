#pragma once

#include <string>

// The bytes of the input, plain or gzip compressed (input/AnyFormat.h reads them). Nothing
// here prints or ends the process.
class InputHandler {
public:
    // The whole input of `path` (nullptr, "-" and "--": standard input), decompressed.
    // Returns false and sets `error` when it cannot be read.
    static bool loadInput(const char* path, std::string& bytes, std::string& error);

    // The bytes of one source: a path, or standard input for "-" and "--".
    // Returns false and sets `error` when the source cannot be read.
    static bool readSource(const char* path, std::string& bytes, std::string& error);

    // Decompresses gzip data (several members in a row are allowed).
    static bool gunzip(const std::string& compressed, std::string& out);
};
