#include "driver/StandardOutput.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

#include "driver/Interrupt.h"
#include "model/ExitStatus.h"

namespace vesk {

namespace {

// Marks the time spent inside a write of standard output, which may block (a full pipe).
struct Writing {
    Writing() { beginOutput(); }
    ~Writing() { endOutput(); }
};

// An unbuffered stream buffer over stdout that refuses to lose output silently.
class CheckedStandardOutput : public std::streambuf {
protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        Writing writing;
        if (std::fputc(traits_type::to_char_type(c), stdout) == EOF) outputFailed(errno);
        return c;
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override {
        Writing writing;
        if (std::fwrite(text, 1, static_cast<std::size_t>(count), stdout) != static_cast<std::size_t>(count))
            outputFailed(errno);
        return count;
    }

    int sync() override {
        Writing writing;
        if (std::fflush(stdout) != 0) outputFailed(errno);
        return 0;
    }
};

void writeAll(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        ssize_t written = ::write(fd, text, length);
        if (written <= 0) return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

// At exit: whatever C stdio still holds, and a failure it met and nobody checked.
void checkAtExit() {
    Writing writing;
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) outputFailed(errno != 0 ? errno : EIO);
}

}  // namespace

void outputFailed(int error) {
    const std::string line = std::string("vesk: cannot write the output: ") + std::strerror(error) + "\n";
    writeAll(STDERR_FILENO, line.data(), line.size());
    // Not exit(): that would flush the failed stream again and run the exit-time check.
    ::_exit(EXIT_OUTPUT_FAILED);
}

void checkStandardOutput() {
    // Never destroyed: std::cout may be flushed after the static objects are gone.
    static CheckedStandardOutput* buffer = new CheckedStandardOutput;
    std::cout.rdbuf(buffer);
    std::atexit(checkAtExit);
}

}  // namespace vesk
