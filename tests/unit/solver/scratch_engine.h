#pragma once

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "driver/options.h"
#include "engine/ModelGenerator.h"

// Engines built from program text written to a scratch file, for the solver tests.
namespace scratch_engine {

// A new scratch file holding the text; its name.
inline std::string write(const std::string& text) {
    char name[] = "/tmp/vesk_solver_test_XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    std::ofstream(name) << text;
    return name;
}

// An engine over the program, in the gringo numeric format or else the native one, with the
// given heuristic (1: first undefined). The options are reset first.
inline std::unique_ptr<ModelGenerator> build(const std::string& text, bool gringo, int heuristicCode = 1) {
    static std::string path;
    path = write(text);
    vesk::options = vesk::Options();
    vesk::options.gringoInput = gringo;
    vesk::options.inputFiles.clear();
    vesk::options.inputFiles.push_back(path.c_str());
    std::unique_ptr<ModelGenerator> engine(new ModelGenerator(heuristicCode));
    std::remove(path.c_str());
    vesk::options.inputFiles.clear();
    return engine;
}

// A decision as the search makes it: a new level, the choice recorded, the atom marked chosen.
inline void decide(ModelGenerator& engine, unsigned id, unsigned value) {
    engine.nextLevel();
    engine.choices.push_back(AtomValue(id, value));
    engine.choiceLevels.push_back(engine.currentLevel());
    engine.currentChoice = AtomValue(id, value);
    Atom& atom = *engine.getProgram().atoms[id];
    engine.backtrackingStack.push(&atom.chosen);
    atom.chosen = 1;
    engine.setDecisionReason(atom);
    engine.pushAtomInStack(atom, value);
}

}  // namespace scratch_engine
