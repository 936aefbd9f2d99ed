#include "heuristics/BerkminHeuristicBalancedMO.h"

#include "engine/ModelGenerator.h"

bool BerkminHeuristicBalancedMO::pickLiteralWithActivity() {
    if (!scanWindow()) return false;
    choosePolarity(*engine->program.atoms[choiceAtom]);
    return true;
}
