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

TEST(InputHandler, BuildsTheProgramFromAFile) {
    TempFile native(".txt"), smodels(".sm.gz");
    native.write(NATIVE_EXAMPLE);
    smodels.writeGzip("1 2 1 1 3\n1 3 1 1 2\n0\n2 a\n3 b\n0\nB+\n0\nB-\n1\n0\n1\n");

    vesk::options.gringoInput = false;
    vesk::options.inputFiles = {native.path.c_str()};
    Program nativeProgram;
    InputHandler handler(&nativeProgram);
    handler.build();
    delete handler.builder;
    // atoms 0..3, the weak constraint's auxiliary atom 4 and the cost aggregate atom 5
    EXPECT_EQ(nativeProgram.atoms.size(), 6u);
    EXPECT_EQ(nativeProgram.rules.size(), 2u);

    vesk::options.gringoInput = true;
    vesk::options.inputFiles = {smodels.path.c_str()};
    Program gringoProgram;
    InputHandler gringoHandler(&gringoProgram);
    gringoHandler.build();
    delete gringoHandler.builder;
    vesk::options.gringoInput = false;
    EXPECT_EQ(gringoProgram.atoms.size(), 3u);
    EXPECT_EQ(gringoProgram.rules.size(), 2u);
}

TEST(InputHandler, ParseErrorOfAFileHasTheFormatHint) {
    TempFile aspif(".aspif");
    aspif.write("asp 1 0 0\n1 0 1 2 0 0\n0\n");
    EXPECT_EXIT(
        {
            vesk::options.gringoInput = true;
            vesk::options.inputFiles = {aspif.path.c_str()};
            Program program;
            InputHandler handler(&program);
            handler.build();
        },
        testing::ExitedWithCode(65), "Error during parsing\\.\nline 1: [^\n]*\nThe input is in the aspif format");
}
