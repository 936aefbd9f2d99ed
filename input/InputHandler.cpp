/*
 * Loads a whole input, from a named file or standard input, into one string of bytes and unpacks
 * it when it is gzip data. loadInput drives the other two: readSource fetches the raw bytes, and
 * gunzip runs only if they start with the gzip signature. Failures come back as false with a
 * message in error, not as exceptions thrown here.
 */
#include "input/InputHandler.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>


namespace {

bool isStandardInput(const char* path) { return std::strcmp(path, "-") == 0 || std::strcmp(path, "--") == 0; }

}  // namespace

bool InputHandler::readSource(const char* path, std::string& bytes, std::string& error) {
    bool fromStdin = isStandardInput(path);
    int fd = fromStdin ? 0 : ::open(path, O_RDONLY);
    if (fd < 0) {
        error = std::string("Cannot open the input file '") + path + "': " + std::strerror(errno) + ".";
        return false;
    }
    bytes.clear();
    // A regular file is read into room of its size and one byte more (to see its end); a
    // pipe into room that doubles as it fills. Room is zeroed when it is made: a fixed large
    // chunk would cost a small program more than reading it.
    struct stat info;
    // Kept for pipes and for files that report size 0, whose end only read can tell.
    std::size_t room = std::size_t(1) << 16;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        room = static_cast<std::size_t>(info.st_size) + 1;
    std::size_t used = 0;
    for (;;) {
        // A 100-byte file gets 101 bytes: the first read can leave used at 100, so the next still
        // has room and returns 0 at the end.
        if (used == bytes.size()) bytes.resize(used + room);
        ssize_t n = ::read(fd, &bytes[used], bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::string("Cannot read the input file '") + (fromStdin ? "standard input" : path) +
                    "': " + std::strerror(errno) + ".";
            // Closed only after the message is built, since close may change errno.
            if (!fromStdin) ::close(fd);
            return false;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
        if (used == bytes.size() && room < used) room = used;
    }
    bytes.resize(used);
    if (!fromStdin) ::close(fd);
    return true;
}

bool InputHandler::gunzip(const std::string& compressed, std::string& out) {
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    // 15 is the largest window and the added 16 makes zlib accept only a gzip wrapper.
    if (inflateInit2(&stream, 15 + 16) != Z_OK) return false;
    out.clear();
    out.resize(compressed.size() * 4 + 4096);
    std::size_t produced = 0;
    std::size_t consumed = 0;
    bool ok = false;
    for (;;) {
        // zlib counts in uInt, which may be narrower than size_t, so each call gets at most 1 GiB
        // on either side.
        std::size_t inChunk = std::min<std::size_t>(compressed.size() - consumed, 1u << 30);
        std::size_t outChunk = std::min<std::size_t>(out.size() - produced, 1u << 30);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()) + consumed);
        stream.avail_in = static_cast<uInt>(inChunk);
        stream.next_out = reinterpret_cast<Bytef*>(&out[produced]);
        stream.avail_out = static_cast<uInt>(outChunk);
        int rc = inflate(&stream, Z_NO_FLUSH);
        consumed += inChunk - stream.avail_in;
        produced += outChunk - stream.avail_out;
        if (rc == Z_STREAM_END) {
            // another member may follow
            if (consumed == compressed.size()) {
                ok = true;
                break;
            }
            // Bytes after a member must form another one; anything else makes a later inflate
            // fail, and with it the whole call.
            if (inflateReset(&stream) != Z_OK) break;
            continue;
        }
        if (rc == Z_BUF_ERROR && stream.avail_out != 0 && consumed == compressed.size()) break;  // truncated
        // Z_BUF_ERROR with a full output is no failure: the buffer doubles below and the loop goes
        // on.
        if (rc != Z_OK && rc != Z_BUF_ERROR) break;
        if (produced == out.size()) out.resize(out.size() * 2);
    }
    inflateEnd(&stream);
    out.resize(produced);
    return ok;
}

// A null file means standard input. Compression is told from the content, not the file name, so it
// works on a pipe too.
bool InputHandler::loadInput(const char* file, std::string& bytes, std::string& error) {
    const char* path = file ? file : "-";
    if (!readSource(path, bytes, error)) return false;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f && static_cast<unsigned char>(bytes[1]) == 0x8b) {
        std::string plain;
        if (!gunzip(bytes, plain)) {
            error = std::string("The input ") +
                    (isStandardInput(path) ? std::string("on standard input") : "file '" + std::string(path) + "'") +
                    " is not valid gzip data.";
            return false;
        }
        bytes.swap(plain);
    }
    return true;
}
