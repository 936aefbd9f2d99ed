#pragma once

// The byte scanner shared by the two readers: the whole input lies in one
// buffer, numbers are scanned by hand, and every read is bounds-checked.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>
#include <iterator>
#include <string>

namespace vesk {

// Outcome of one number read.
enum class ReadStatus { Ok, End, Bad };

class ByteScanner {
public:
    ByteScanner(const char* data, std::size_t size) : begin(data), cur(data), end(data + size), token(data) {}

    std::size_t size() const { return static_cast<std::size_t>(end - begin); }
    std::size_t remaining() const { return static_cast<std::size_t>(end - cur); }
    // Offset of the token read last (or tried last): where an error is reported.
    std::size_t tokenOffset() const { return static_cast<std::size_t>(token - begin); }

    // Whether that token is a decimal number (one that was refused is out of range).
    bool tokenIsNumber() const {
        const char* p = token;
        if (p < end && (*p == '-' || *p == '+')) ++p;
        const char* digits = p;
        while (p < end && static_cast<unsigned char>(*p - '0') <= 9) ++p;
        return p > digits && (p == end || isSpace(*p));
    }

    static bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

    void skipSpace() {
        while (cur < end && isSpace(*cur)) ++cur;
    }

    bool atEnd() {
        skipSpace();
        token = cur;
        return cur >= end;
    }

    // A decimal number with an optional sign, in [minValue, maxValue]. Bad covers
    // a token that is not a number, a number out of range, and a number glued
    // to other characters.
    ReadStatus readInteger(std::int64_t& value, std::int64_t minValue, std::int64_t maxValue) {
        skipSpace();
        token = cur;
        if (cur >= end) return ReadStatus::End;
        const char* p = cur;
        bool negative = false;
        if (*p == '-' || *p == '+') {
            negative = *p == '-';
            ++p;
        }
        if (p >= end || static_cast<unsigned char>(*p - '0') > 9) return ReadStatus::Bad;
        if (negative && minValue >= 0) return ReadStatus::Bad;
        std::uint64_t v = 0;
        const std::uint64_t limit = negative ? static_cast<std::uint64_t>(-(minValue + 1)) + 1
                                             : static_cast<std::uint64_t>(maxValue < 0 ? 0 : maxValue);
        while (p < end && static_cast<unsigned char>(*p - '0') <= 9) {
            v = v * 10 + static_cast<unsigned>(*p - '0');
            if (v > limit) return ReadStatus::Bad;
            ++p;
        }
        if (p < end && !isSpace(*p)) return ReadStatus::Bad;
        value = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
        if (value < minValue || value > maxValue) return ReadStatus::Bad;
        cur = p;
        return ReadStatus::Ok;
    }

    ReadStatus readUnsigned(std::uint32_t& value) {
        std::int64_t v = 0;
        ReadStatus s = readInteger(v, 0, UINT32_MAX);
        if (s == ReadStatus::Ok) value = static_cast<std::uint32_t>(v);
        return s;
    }

    ReadStatus readInt(std::int32_t& value) {
        std::int64_t v = 0;
        ReadStatus s = readInteger(v, INT32_MIN, INT32_MAX);
        if (s == ReadStatus::Ok) value = static_cast<std::int32_t>(v);
        return s;
    }

    // Everything from here to the end of the line; consumes the line break.
    // A carriage return before the line break is not part of the text.
    std::string restOfLine() {
        const char* start = cur;
        token = cur;
        const char* nl = static_cast<const char*>(std::memchr(cur, '\n', remaining()));
        const char* stop = nl ? nl : end;
        cur = nl ? nl + 1 : end;
        if (stop > start && stop[-1] == '\r') --stop;
        return std::string(start, stop);
    }

    // The next non-blank character; false at the end of the input.
    bool readNonBlank(char& c) {
        skipSpace();
        token = cur;
        if (cur >= end) return false;
        c = *cur++;
        return true;
    }

    const char* data() const { return begin; }

private:
    const char* begin;
    const char* cur;
    const char* end;
    const char* token;
};

// The formats a first line can reveal.
enum class SeenFormat { Unknown, Aspif, Smodels, Native };

inline SeenFormat guessFormat(const char* data, std::size_t size) {
    const char* p = data;
    const char* end = data + size;
    while (p < end && ByteScanner::isSpace(*p)) ++p;
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const char* lineEnd = nl ? nl : end;
    if (lineEnd - p >= 4 && std::memcmp(p, "asp ", 4) == 0) return SeenFormat::Aspif;
    // Split the first line into numbers; anything else says nothing.
    std::int64_t numbers[4];
    int count = 0;
    ByteScanner line(p, static_cast<std::size_t>(lineEnd - p));
    for (;;) {
        std::int64_t v;
        ReadStatus s = line.readInteger(v, INT32_MIN, INT32_MAX);
        if (s == ReadStatus::End) break;
        if (s == ReadStatus::Bad) return SeenFormat::Unknown;
        if (count < 4) numbers[count] = v;
        ++count;
    }
    if (count == 0) return SeenFormat::Unknown;
    if (count == 3 && numbers[0] == 0 && numbers[1] >= 0 && numbers[2] >= 0) return SeenFormat::Native;
    if (count == 1 && numbers[0] == 0) return SeenFormat::Smodels;
    if (count >= 2 && numbers[0] > 0) {
        for (int i = 0; i < count && i < 4; ++i)
            if (numbers[i] < 0) return SeenFormat::Unknown;
        switch (numbers[0]) {
            case 1: case 2: case 3: case 5: case 6: case 8: case 91: case 92: return SeenFormat::Smodels;
            default: return SeenFormat::Unknown;
        }
    }
    return SeenFormat::Unknown;
}

// Text of a logic program that no grounder has seen: it begins with a
// letter or with one of # % : { _ " (a directive, a comment, a constraint, a
// choice, an anonymous term or a string).
inline bool looksLikeAspText(const char* data, std::size_t size) {
    const char* p = data;
    const char* end = data + size;
    while (p < end && ByteScanner::isSpace(*p)) ++p;
    if (p == end) return false;
    unsigned char c = static_cast<unsigned char>(*p);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || std::strchr("#%:{_\"", c) != nullptr;
}

// The line that follows a parse error when the input looks like another format ("" otherwise).
inline std::string formatHint(const char* data, std::size_t size, bool readingSmodels) {
    SeenFormat seen = guessFormat(data, size);
    if (seen == SeenFormat::Unknown && looksLikeAspText(data, size))
        return "The input looks like a program that is not ground: ground it with gringo first, as in "
               "'gringo prog.lp | vesk'.\n";
    if (seen == SeenFormat::Smodels && !readingSmodels)
        return "The input looks like the smodels format of 'gringo -o smodels': read it with 'vesk --gringo'.\n";
    if (seen == SeenFormat::Native && readingSmodels)
        return "The input looks like the native numeric format: read it with 'vesk' without '--gringo'.\n";
    return std::string();
}

inline std::string readWholeStream(std::istream& in) {
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vesk
