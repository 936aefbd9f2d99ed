#pragma once

#include <memory>
#include <string>

#include "engine/ModelGenerator.h"
#include "scratch_engine.h"

// Builds an engine from a program in the native numeric format, read from a scratch file.
class EngineFixture {
public:
    static std::unique_ptr<ModelGenerator> build(const std::string& text, int heuristicCode = 1) {
        return scratch_engine::build(text, false, heuristicCode);
    }

    // An atom table with the named atoms 1..n (names given in order), then the records.
    static std::string program(std::initializer_list<const char*> names, const std::string& records) {
        std::string text = "0 2 0\n-2\n0\n";
        unsigned id = 1;
        for (const char* n : names) text += std::to_string(id++) + "  " + n + "\n";
        text += "-4\n" + std::to_string(id) + "\n" + records;
        return text;
    }
};

inline unsigned valueOf(ModelGenerator& engine, unsigned id) { return engine.interpretation.values[id]; }

// A decision as the search makes it, on a given atom and value.
inline void decide(ModelGenerator& engine, unsigned id, unsigned value) {
    engine.nextLevel();
    engine.choices.push_back(AtomValue(id, value));
    engine.choiceLevels.push_back(engine.currentLevel());
    Atom& atom = *engine.getProgram().atoms[id];
    engine.backtrackingStack.push(&atom.chosen);
    atom.chosen = 1;
    engine.setDecisionReason(atom);
    engine.pushAtomInStack(atom, value);
}
