#pragma once

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ModelGenerator.h"
#include "tests/unit/fixture/InlineEngine.h"
#include "tests/unit/fixture/RunBinary.h"

// Helpers for the unfounded-set, model-checker and aggregate tests: programs are written in
// the smodels numeric format (rules, "0", symbol table, "0", B+, "0", B-, "0", "1").
namespace unfounded_support {

// An engine over the program (heuristic: first undefined).
inline InlineEngine engine(const std::string& smodels) { return InlineEngine(smodels); }

inline unsigned idOf(ModelGenerator& mg, const std::string& name) {
    for (Atom* a : mg.getProgram().atoms)
        if (mg.getProgram().names[a->id] == name) return a->id;
    return 0;
}

inline unsigned valueOf(ModelGenerator& mg, const std::string& name) {
    return mg.interpretation.values[idOf(mg, name)];
}

inline void decide(ModelGenerator& mg, const std::string& name, unsigned value) {
    ::decide(mg, idOf(mg, name), value);
}

// Runs the binary on the program with the extra arguments; the answer sets it prints.
inline std::multiset<std::set<std::string>> answerSets(const std::string& smodels, const std::string& args = "") {
    std::multiset<std::set<std::string>> result;
    std::istringstream lines(runBinary("--gringo -n 0 " + args, smodels).out);
    std::string s;
    while (std::getline(lines, s)) {
        if (s.empty() || s[0] != '{') continue;
        std::set<std::string> answer;
        std::string atom;
        for (char c : s.substr(1)) {
            if (c == ',' || c == '}') {
                if (!atom.empty()) answer.insert(atom);
                atom.clear();
            } else if (c != ' ') {
                atom += c;
            }
        }
        result.insert(answer);
    }
    return result;
}

}  // namespace unfounded_support
