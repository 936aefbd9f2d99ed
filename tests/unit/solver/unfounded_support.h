#pragma once

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/options.h"
#include "engine/ModelGenerator.h"
#include "scratch_engine.h"

// Helpers for the unfounded-set, model-checker and aggregate tests: programs are written in
// the smodels numeric format (rules, "0", symbol table, "0", B+, "0", B-, "0", "1").
namespace unfounded_support {

using scratch_engine::write;

// An engine over the program (heuristic: first undefined).
inline std::unique_ptr<ModelGenerator> engine(const std::string& smodels) {
    return scratch_engine::build(smodels, true);
}

inline unsigned idOf(ModelGenerator& mg, const std::string& name) {
    for (Atom* a : mg.getProgram().atoms)
        if (a->name == name) return a->id;
    return 0;
}

inline unsigned valueOf(ModelGenerator& mg, const std::string& name) {
    return mg.interpretation.values[idOf(mg, name)];
}

inline void decide(ModelGenerator& mg, const std::string& name, unsigned value) {
    Atom& atom = *mg.getProgram().atoms[idOf(mg, name)];
    mg.nextLevel();
    mg.choices.push_back(AtomValue(atom.id, value));
    mg.choiceLevels.push_back(mg.currentLevel());
    mg.setDecisionReason(atom);
    mg.pushAtomInStack(atom, value);
}

// Runs the binary on the program with the extra arguments; the answer sets it prints.
inline std::multiset<std::set<std::string>> answerSets(const std::string& smodels, const std::string& args = "") {
    std::string path = write(smodels);
    std::string command = std::string(VESK_BINARY) + " --gringo -n 0 " + args + " < " + path;
    std::multiset<std::set<std::string>> result;
    FILE* pipe = popen(command.c_str(), "r");
    char line[4096];
    while (pipe != nullptr && fgets(line, sizeof line, pipe) != nullptr) {
        std::string s(line);
        if (s.empty() || s[0] != '{') continue;
        std::set<std::string> answer;
        std::string atom;
        for (char c : s.substr(1)) {
            if (c == ',' || c == '}') {
                if (!atom.empty()) answer.insert(atom);
                atom.clear();
            } else if (c != ' ' && c != '\n') {
                atom += c;
            }
        }
        result.insert(answer);
    }
    if (pipe != nullptr) pclose(pipe);
    std::remove(path.c_str());
    return result;
}

}  // namespace unfounded_support
