/*
 * Gives heuristics access to the engine by forwarding calls to it, so changes made through these
 * methods act on the live search state. The references returned are the engine's own stacks,
 * program and interpretation, not copies. Atom ids index the program's table directly and must be
 * in range.
 */
#include "heuristics/DecisionHeuristic.h"

#include "engine/ModelGenerator.h"

Atom* DecisionHeuristic::getAtom(unsigned id) { return engine->program.atoms[id]; }
Atom* DecisionHeuristic::getAtomPointer(unsigned id) { return engine->program.atoms[id]; }
Stack<unsigned int>& DecisionHeuristic::getBacktrackingStack() { return engine->backtrackingStack; }
std::vector<std::pair<unsigned, unsigned>>& DecisionHeuristic::getPropagationStack() {
    return engine->propagationStack;
}
Interpretation& DecisionHeuristic::getInterpretation() { return engine->interpretation; }
Program& DecisionHeuristic::getProgram() { return engine->program; }
void DecisionHeuristic::setCallComputeGUS(bool on) { engine->callComputeGUS = on; }
// Atom 0 stands for no conflict.
bool DecisionHeuristic::conflictLiteralIsSetted() { return engine->conflictAtom != 0; }
void DecisionHeuristic::pushAtomInStack(Atom& atom, unsigned value) { engine->pushAtomInStack(atom, value); }
void DecisionHeuristic::nextLevel() { engine->nextLevel(); }
void DecisionHeuristic::unrollOne() { engine->unrollOne(); }
bool DecisionHeuristic::propagate() { return engine->propagate(); }
void DecisionHeuristic::computeGUS() { engine->computeGUS(); }
unsigned DecisionHeuristic::estimateShortVeskRulesPropagation(const Literal& literal) const {
    return engine->estimateShortVeskRulesPropagation(literal);
}

unsigned DecisionHeuristic::firstUndefinedAtom() {
    const Interpretation& interpretation = engine->interpretation;
    const unsigned* values = interpretation.values;
    unsigned last = interpretation.lastUndefined;
    // Keeps the scan inside the value array: with size 10 and lastUndefined 12, the last id read
    // is 9.
    if (last >= interpretation.size) last = interpretation.size - 1;
    // Id 0 means no atom, so a start at 0 ends the loop at once and the result is 0.
    for (unsigned i = interpretation.firstUndefined; i <= last && i != 0; ++i)
        if (truth::isUndefined(values[i])) return i;
    return 0;
}
