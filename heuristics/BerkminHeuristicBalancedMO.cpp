#include "heuristics/BerkminHeuristicBalancedMO.h"

#include "engine/ModelGenerator.h"

bool BerkminHeuristicBalancedMO::pickLiteralWithActivity() {
    if (!scanWindow([this](unsigned i) { return balancedScore(i); })) return false;
    choosePolarity(*engine->program.atoms[choiceAtom]);
    return true;
}
