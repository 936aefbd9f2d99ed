#pragma once

#include <string>

class Program;
class ProgramBuilder;

// Reads the program from the input file or standard input, plain or gzip
// compressed, with the reader the options select.
class InputHandler {
public:
    explicit InputHandler(Program* program);

    // Creates the builder (deleted by the caller) and runs the reader.
    void build();

    // The whole input named by the options, decompressed; ends the process
    // with a message when it cannot be read.
    static std::string loadInput();

    // The bytes of one source: a path, or standard input for "-" and "--".
    // Returns false and sets `error` when the source cannot be read.
    static bool readSource(const char* path, std::string& bytes, std::string& error);

    // Decompresses gzip data (several members in a row are allowed).
    static bool gunzip(const std::string& compressed, std::string& out);

    Program* program;
    ProgramBuilder* builder;
};
