#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <zlib.h>

#include "driver/options.h"
#include "input/InputHandler.h"
#include "input/ProgramBuilder.h"
#include "model/Program.h"

namespace {

const char* const NATIVE_EXAMPLE =
    "0 2 0\n-2\n0\n1  a\n2  b\n3  c\n-4\n4\n1 3 2 -1 -2 -3\n1 2 0 1 2\n15 2 1 1 1\n4 1 3\n";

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
    std::string bytes() const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string path;

private:
    static int counter;
};
int TempFile::counter = 0;

std::string loadFrom(std::vector<const char*> files) {
    vesk::options.inputFiles = files;
    return InputHandler::loadInput();
}

}  // namespace

TEST(InputHandler, ReadsPlainAndGzipFiles) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "1 " + std::to_string(i) + " 0 0\n";
    TempFile plain(".sm"), packed(".sm.gz"), twoMembers(".gz");
    plain.write(text);
    packed.writeGzip(text);
    twoMembers.writeGzip(text, 2);
    ASSERT_EQ(static_cast<unsigned char>(packed.bytes()[0]), 0x1f);
    EXPECT_EQ(loadFrom({plain.path.c_str()}), text);
    EXPECT_EQ(loadFrom({packed.path.c_str()}), text);
    EXPECT_EQ(loadFrom({twoMembers.path.c_str()}), text);
    TempFile empty(".txt");
    empty.write("");
    EXPECT_EQ(loadFrom({empty.path.c_str()}), "");
}

TEST(InputHandler, DashAndStdinReadStandardInput) {
    TempFile source(".gz");
    source.writeGzip("0 2 0\n");
    const std::vector<const char*> operandLists[] = {{"-"}, {"--"}, {}, {"--", "-"}};
    for (const std::vector<const char*>& operands : operandLists) {
        EXPECT_EXIT(
            {
                if (!std::freopen(source.path.c_str(), "rb", stdin)) std::exit(3);
                std::exit(loadFrom(operands) == "0 2 0\n" ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << operands.size();
    }
}

TEST(InputHandler, UnreadableSources) {
    TempFile bad(".gz"), truncated(".gz"), good(".lp");
    bad.write(std::string("\x1f\x8b", 2) + "not really gzip data");
    truncated.writeGzip(std::string(5000, 'x'));
    std::string bytes = truncated.bytes();
    truncated.write(bytes.substr(0, bytes.size() / 2));
    good.write("0 2 0\n");
    EXPECT_EXIT(loadFrom({"/nonexistent/prog.sm"}), testing::ExitedWithCode(65),
                "VESK 1\\.0\\[ BETA \\]\n\nCannot open the input file '/nonexistent/prog\\.sm': No such file or directory\\.\n");
    EXPECT_EXIT(loadFrom({"/tmp"}), testing::ExitedWithCode(65), "Cannot read the input file '/tmp': Is a directory");
    EXPECT_EXIT(loadFrom({bad.path.c_str()}), testing::ExitedWithCode(65), "is not valid gzip data");
    EXPECT_EXIT(loadFrom({truncated.path.c_str()}), testing::ExitedWithCode(65), "is not valid gzip data");
    EXPECT_EXIT(loadFrom({good.path.c_str(), good.path.c_str()}), testing::ExitedWithCode(65),
                "more than one input file given");
    EXPECT_EXIT(loadFrom({"--", good.path.c_str()}), testing::ExitedWithCode(65), "both standard input and the file");
}

// Each format is recognised by its beginning, with or without --gringo.
TEST(InputHandler, BuildsTheProgramFromAFileInEachFormat) {
    TempFile native(".txt"), smodels(".sm.gz"), aspif(".aspif");
    native.write(NATIVE_EXAMPLE);
    smodels.writeGzip("1 2 1 1 3\n1 3 1 1 2\n0\n2 a\n3 b\n0\nB+\n0\nB-\n1\n0\n1\n");
    // a :- not b.  b :- not a.  #show a/0.  #show b/0.
    aspif.write("asp 1 0 0\n1 0 1 1 0 1 -2\n1 0 1 2 0 1 -1\n4 1 a 1 1\n4 1 b 1 2\n0\n");
    struct Case {
        const TempFile* file;
        std::size_t atoms;  // native: with the weak constraint's auxiliary atom and the cost aggregate atom
        const char* firstName;
    } cases[] = {{&native, 6, "a"}, {&smodels, 3, "a"}, {&aspif, 3, "a"}};
    for (const Case& c : cases) {
        for (bool gringo : {false, true}) {
            vesk::options.gringoInput = gringo;
            vesk::options.inputFiles = {c.file->path.c_str()};
            Program program;
            InputHandler handler(&program);
            handler.build();
            delete handler.builder;
            EXPECT_EQ(program.atoms.size(), c.atoms) << c.file->path << " " << gringo;
            EXPECT_EQ(program.rules.size(), 2u) << c.file->path << " " << gringo;
            EXPECT_EQ(program.atoms[1]->name, c.firstName) << c.file->path << " " << gringo;
        }
    }
    vesk::options.gringoInput = false;
}

// Input in no format keeps the parse error of the reader --gringo selects;
// a program that was not ground gets a hint to ground it first.
TEST(InputHandler, ParseErrorOfUnknownInput) {
    TempFile text(".lp"), noise(".bin");
    text.write("p(X) :- q(X).\nq(1).\n");
    noise.write("?? 1 2\n");
    struct Case {
        const TempFile* file;
        bool gringo;
        const char* error;
    } cases[] = {
        {&text, false, "Error during parsing\\.\nline 1: [^\n]*\nThe input looks like a program that is not ground: ground it with gringo"},
        {&text, true, "Error during parsing\\.\nline 1: [^\n]*\nThe input looks like a program that is not ground: ground it with gringo"},
        {&noise, false, "Error during parsing\\.\nline 1: [^\n]*\n$"},
        {&noise, true, "Error during parsing\\.\nline 1: [^\n]*\n$"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                vesk::options.gringoInput = c.gringo;
                vesk::options.inputFiles = {c.file->path.c_str()};
                Program program;
                InputHandler handler(&program);
                handler.build();
            },
            testing::ExitedWithCode(65), c.error)
            << c.file->path << " " << c.gringo;
    }
}
