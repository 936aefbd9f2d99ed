/*
 * Checks the way from raw input to a prepared program. The first half loads bytes through
 * `InputHandler` from plain files, gzip files, standard input and a pipe, and compares either the
 * bytes or the exact error text. The second half hands text to `readAnyFormat`, which picks a
 * reader by the beginning of the input, and checks the resulting program or the parse error. Tests
 * that replace standard input run in a child process, so the test process keeps its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <zlib.h>

#include "input/AnyFormat.h"
#include "input/InputHandler.h"
#include "input/VeskProgramBuilder.h"
#include "model/Preparation.h"
#include "model/Program.h"

namespace {

// Holds atoms a, b and c, the rules `a | b :- not c` and `:- a, b`, a weak constraint on a, and c
// fixed to false.
const char* const NATIVE_EXAMPLE =
    "0 2 0\n-2\n0\n1  a\n2  b\n3  c\n-4\n4\n1 3 2 -1 -2 -3\n1 2 0 1 2\n15 2 1 1 1\n4 1 3\n";

// Names a file by process id and a running counter, so parallel test runs and several files within
// one test do not collide. The file appears only on the first write and is deleted with the
// object.
class TempFile {
public:
    explicit TempFile(const std::string& suffix) {
        path = "/tmp/vesk-input-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + suffix;
    }
    ~TempFile() { std::remove(path.c_str()); }
    void write(const std::string& bytes) const {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    // Opening in append mode adds a complete gzip member per round, so any old file has to be
    // removed first. The last member takes the remainder: 10 bytes in 3 members become 3, 3 and 4.
    void writeGzip(const std::string& text, int members = 1) const {
        std::remove(path.c_str());
        std::size_t part = text.size() / members;
        for (int i = 0; i < members; ++i) {
            gzFile f = gzopen(path.c_str(), "ab");
            std::string piece = text.substr(i * part, i + 1 == members ? std::string::npos : part);
            gzwrite(f, piece.data(), static_cast<unsigned>(piece.size()));
            gzclose(f);
        }
    }
    // Returns the bytes as stored, still compressed for a gzip file.
    std::string bytes() const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string path;

private:
    static int counter;
};
int TempFile::counter = 0;

// The bytes of the file (nullptr: standard input), or "error: " and the message.
std::string loadFrom(const char* path) {
    std::string bytes, error;
    if (!InputHandler::loadInput(path, bytes, error)) return "error: " + error;
    return bytes;
}

// The program of `input`, read by the reader its beginning selects and prepared; "error: " and the
// message in `error` when the reader stops.
void readInto(Program& program, const std::string& input, bool gringo, std::string& error) {
    VeskProgramBuilder builder(&program);
    std::vector<vesk::ReaderNote> notes;
    try {
        vesk::readAnyFormat(input.data(), input.size(), &builder, gringo, notes);
    } catch (const vesk::ParseError& e) {
        // A failed read returns before the preparation, which expects a completely read program.
        error = std::string("error: ") + e.message();
        return;
    }
    prepareProgram(program, PreparationSettings());
}

}  // namespace

TEST(InputHandler, ReadsPlainAndGzipFiles) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "1 " + std::to_string(i) + " 0 0\n";
    TempFile plain(".sm"), packed(".sm.gz"), twoMembers(".gz");
    plain.write(text);
    packed.writeGzip(text);
    twoMembers.writeGzip(text, 2);
    // Makes sure the file really is compressed, so the comparison below cannot pass on plain text.
    // The cast is needed because `char` may be signed.
    ASSERT_EQ(static_cast<unsigned char>(packed.bytes()[0]), 0x1f);
    EXPECT_EQ(loadFrom(plain.path.c_str()), text);
    EXPECT_EQ(loadFrom(packed.path.c_str()), text);
    // The loader has to go on after the end of the first gzip member; stopping there would return
    // only half of the text.
    EXPECT_EQ(loadFrom(twoMembers.path.c_str()), text);
    TempFile empty(".txt");
    // An empty file is valid input and gives an empty string, not an error.
    empty.write("");
    EXPECT_EQ(loadFrom(empty.path.c_str()), "");
}

// Each path runs in a child whose standard input is replaced by a gzip file, so decompression is
// covered there too. Exit code 3 means the setup failed, 1 that the bytes differ. `std::exit` does
// not destroy local objects, so the child leaves the parent's temporary file in place.
TEST(InputHandler, DashAndStdinReadStandardInput) {
    TempFile source(".gz");
    source.writeGzip("0 2 0\n");
    // The cast gives the list one common element type; a bare `nullptr` would not let it be
    // deduced.
    for (const char* path : {"-", "--", static_cast<const char*>(nullptr)}) {
        EXPECT_EXIT(
            {
                if (!std::freopen(source.path.c_str(), "rb", stdin)) std::exit(3);
                std::exit(loadFrom(path) == "0 2 0\n" ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << (path ? path : "null");
    }
}

// A pipe gives no size: its bytes arrive in pieces, into room that grows as it fills.
TEST(InputHandler, StandardInputFromAPipeLongerThanItsFirstRoom) {
    std::string text;
    for (int i = 0; i < 30000; ++i) text += "1 " + std::to_string(i) + " 0 0\n";
    // The text is about 349 KB, more than a pipe usually buffers, so a forked writer has to feed
    // it while this process reads. The reader closes its own copy of the write end, because
    // otherwise it would never see the end of the input.
    EXPECT_EXIT(
        {
            int ends[2];
            if (::pipe(ends) != 0) std::exit(3);
            if (::fork() == 0) {
                ::close(ends[0]);
                for (std::size_t at = 0; at < text.size();) {
                    // `write` may accept fewer bytes than offered, so the position advances by
                    // what was actually written.
                    const ssize_t n = ::write(ends[1], text.data() + at, std::min<std::size_t>(4096, text.size() - at));
                    if (n <= 0) ::_exit(1);
                    at += static_cast<std::size_t>(n);
                }
                ::_exit(0);
            }
            ::close(ends[1]);
            if (::dup2(ends[0], 0) < 0) std::exit(3);
            std::exit(loadFrom("-") == text ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(InputHandler, UnreadableSources) {
    TempFile bad(".gz"), truncated(".gz");
    // Begins with the two gzip marker bytes, so it is taken for gzip and fails only while being
    // unpacked.
    bad.write(std::string("\x1f\x8b", 2) + "not really gzip data");
    truncated.writeGzip(std::string(5000, 'x'));
    std::string bytes = truncated.bytes();
    // Keeping the first half leaves a valid beginning without an end, which must be reported
    // instead of returning the part that could be unpacked.
    truncated.write(bytes.substr(0, bytes.size() / 2));
    // A missing file already fails on opening, while a directory fails on reading, hence the two
    // different messages.
    struct Case {
        std::string path;
        std::string error;
    } cases[] = {
        {"/nonexistent/prog.sm", "Cannot open the input file '/nonexistent/prog.sm': No such file or directory."},
        {"/tmp", "Cannot read the input file '/tmp': Is a directory."},
        {bad.path, "The input file '" + bad.path + "' is not valid gzip data."},
        {truncated.path, "The input file '" + truncated.path + "' is not valid gzip data."},
    };
    for (const Case& c : cases) EXPECT_EQ(loadFrom(c.path.c_str()), "error: " + c.error);
}

// Each format is recognised by its beginning, with or without --gringo.
TEST(InputHandler, BuildsTheProgramInEachFormat) {
    // The text numbers a and b as 2 and 3, but the test expects a at position 1, so ids are
    // assigned by the reader and not copied from the input.
    const std::string smodels = "1 2 1 1 3\n1 3 1 1 2\n0\n2 a\n3 b\n0\nB+\n0\nB-\n1\n0\n1\n";
    // a :- not b.  b :- not a.  #show a/0.  #show b/0.
    const std::string aspif = "asp 1 0 0\n1 0 1 1 0 1 -2\n1 0 1 2 0 1 -1\n4 1 a 1 1\n4 1 b 1 2\n0\n";
    // A null input stands for the native example. Its 6 atoms are atom 0, a, b, c and the two
    // extra ones; the other formats have atom 0, a and b.
    struct Case {
        const std::string* input;
        std::size_t atoms;  // native: with the weak constraint's auxiliary atom and the cost aggregate atom
    } cases[] = {{nullptr, 6}, {&smodels, 3}, {&aspif, 3}};
    const std::string native = NATIVE_EXAMPLE;
    for (const Case& c : cases) {
        const std::string& input = c.input ? *c.input : native;
        for (bool gringo : {false, true}) {
            Program program;
            std::string error;
            readInto(program, input, gringo, error);
            EXPECT_EQ(error, "");
            EXPECT_EQ(program.atoms.size(), c.atoms) << input << " " << gringo;
            EXPECT_EQ(program.rules.size(), 2u) << input << " " << gringo;
            EXPECT_EQ(program.names[1], "a") << input << " " << gringo;
        }
    }
}

// Input in no format keeps the parse error of the reader --gringo selects;
// a program that was not ground gets a hint to ground it first.
TEST(InputHandler, ParseErrorOfUnknownInput) {
    const std::string ground = "The input looks like a program that is not ground: ground it with gringo first, as in "
                               "'gringo prog.lp | vesk'.\n";
    struct Case {
        const char* input;
        bool gringo;
        std::string error;
    } cases[] = {
        {"p(X) :- q(X).\nq(1).\n", false, "line 1: version header 0 2 0 expected\n" + ground},
        {"p(X) :- q(X).\nq(1).\n", true, "line 1: rule type expected\n" + ground},
        {"?? 1 2\n", false, "line 1: version header 0 2 0 expected\n"},
        {"?? 1 2\n", true, "line 1: rule type expected\n"},
    };
    // The flag matters only here, where no format is recognised: it decides which reader reports
    // the error, and so which message is expected.
    for (const Case& c : cases) {
        Program program;
        std::string error;
        readInto(program, c.input, c.gringo, error);
        EXPECT_EQ(error, "error: Error during parsing.\n" + c.error) << c.input << " " << c.gringo;
    }
}
