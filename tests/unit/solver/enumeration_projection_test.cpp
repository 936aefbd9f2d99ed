#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/unit/fixture/InlineEngine.h"

namespace {

// Runs the search of an engine whose projection statements name `projected`, and returns
// the printed answer-set lines.
std::vector<std::string> projectedRun(const std::vector<unsigned>& projected, vesk::ProjectMode mode) {
    // a1 | ... | a5: five answer sets, one atom each.
    InlineSettings settings;
    settings.projectMode = mode;
    InlineEngine engine(nativeProgram({"a1", "a2", "a3", "a4", "a5"}, "1 5 5 -1 -2 -3 -4 -5\n"), 0, settings);
    engine->getProgram().projectionAtoms = projected;
    engine->getProgram().hasProjectionStatement = true;
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    engine->mg();
    std::cout.rdbuf(old);
    std::vector<std::string> sets;
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty() && line[0] == '{') sets.push_back(line);
    return sets;
}

}  // namespace

TEST(ProjectedEnumeration, ProjectionStatementsWinOverTheShownAtoms) {
    // Onto {a1, a2}: the projections {a1}, {a2} and {} (a3, a4 or a5), each once.
    for (vesk::ProjectMode mode : {vesk::ProjectMode::Auto, vesk::ProjectMode::Project}) {
        std::vector<std::string> sets = projectedRun({1, 2}, mode);
        ASSERT_EQ(sets.size(), 3u);
        std::set<std::string> projections;
        for (const std::string& s : sets)
            projections.insert(s == "{a1}" || s == "{a2}" ? s : std::string("{}"));
        EXPECT_EQ(projections, (std::set<std::string>{"{a1}", "{a2}", "{}"}));
    }
    // show ignores the statements: every answer set is its own projection.
    EXPECT_EQ(projectedRun({1, 2}, vesk::ProjectMode::Show).size(), 5u);
    // An empty projection has one projection.
    EXPECT_EQ(projectedRun({}, vesk::ProjectMode::Auto).size(), 1u);
}
