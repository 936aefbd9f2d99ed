/*
 * Checks which atom names stay visible under a shown and a hidden filter. The first test asks
 * vesk::isShown about single names; the second builds a small program with VeskProgramBuilder and
 * passes isShown to keepNames, to see how the surviving names are stored.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "driver/ProgramInput.h"
#include "driver/options.h"
#include "input/VeskProgramBuilder.h"
#include "model/Program.h"

namespace {

using Filter = std::unordered_set<std::string>;

// An empty shown filter admits all names, and a hidden entry wins over a shown one: with q shown
// and q/0 hidden, q is out but q(1) is in. A comma inside quotes does not separate arguments, so
// p("a,b") matches p/1.
TEST(ShowFilter, EntriesWithAndWithoutArity) {
    struct Case {
        Filter shown, hidden;
        std::vector<std::pair<const char*, bool>> names;
    } cases[] = {
        {{}, {}, {{"p", true}, {"p(1)", true}, {"", true}}},
        // the predicate is matched exactly
        {{"q"}, {}, {{"p(1)", false}, {"q(a,f(b))", true}, {"qq", false}}},
        {{}, {"p"}, {{"p", false}, {"p(1)", false}, {"p(f(x))", false}, {"pp(1)", true}}},
        {{"p/1", "q"},
         {"q/0"},
         {{"p", false}, {"p(1)", true}, {"p(\"a,b\")", true}, {"p(1,2)", false}, {"q", false}, {"q(1)", true},
          {"q(1,f(2,3))", true}, {"pp(1)", false}}},
    };
    for (const Case& c : cases)
        for (const auto& name : c.names) EXPECT_EQ(vesk::isShown(name.first, c.shown, c.hidden), name.second) << name.first;
}

// The names of an atom pass the filters one by one; the first shown one becomes the
// atom's name, the other shown ones stay in moreNames.
TEST(ShowFilter, SeveralNamesOfAnAtom) {
    struct Case {
        Filter shown, hidden;
        const char* name;
        std::vector<std::string> more;
    } cases[] = {
        {{}, {}, "a", {"p(1)", "q"}},
        {{}, {"a"}, "p(1)", {"q"}},
        {{"q"}, {}, "q", {}},
        {{}, {"a", "p", "q"}, "", {}},
    };
    for (const Case& c : cases) {
        Program p;
        VeskProgramBuilder b(&p);
        b.startProgram();
        b.addAtom(0, "");
        b.addAtom(1, "a");
        b.addAtomName(1, "p(1)");
        // The empty name must not turn up in moreNames, even when no filter is set.
        b.addAtomName(1, "");
        b.addAtomName(1, "q");
        b.addAtom(2, "r(1)");
        p.keepNames([&](const std::string& name) { return vesk::isShown(name, c.shown, c.hidden); });
        EXPECT_EQ(p.names[1], c.name) << c.name;
        auto it = p.moreNames.find(1);
        EXPECT_EQ(it == p.moreNames.end() ? std::vector<std::string>() : it->second, c.more) << c.name;
        // No row hides r, so this atom loses its name only where a shown filter leaves it out.
        EXPECT_EQ(p.names[2], c.shown.empty() ? "r(1)" : "") << c.name;
    }
}

}  // namespace
