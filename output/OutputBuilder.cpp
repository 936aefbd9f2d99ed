#include "output/OutputBuilder.h"

#include <cstdint>
#include <iostream>

#include "model/ExitStatus.h"
#include "engine/Settings.h"

void OutputBuilder::printTrueAtoms(Interpretation& interpretation, Program& program, const char* separator,
                                   bool trailing) {
    std::ostream& out = std::cout;
    const std::size_t count = program.atoms.size() < interpretation.size ? program.atoms.size() : interpretation.size;
    const unsigned* values = interpretation.values;
    bool first = true;
    for (std::size_t i = 1; i < count; ++i) {
        if (values[i] != truth::TRUE_VALUE) continue;
        if (program.atoms[i]->name.empty()) continue;
        program.writeNames(out, static_cast<unsigned>(i), separator, trailing, first);
    }
}

std::vector<std::int64_t> OutputBuilder::currentCosts(Program& program) {
    std::vector<std::int64_t> costs;
    if (program.weakConstraintLevels.empty()) return costs;
    const std::int64_t total =
        program.weakConstraintAggregate != nullptr ? static_cast<std::int64_t>(program.weakConstraintAggregate->trueSum) : 0;
    for (std::size_t i = program.weakConstraintLevels.size(); i > 0; --i)
        costs.push_back(program.getCostOfLevel(static_cast<int>(i - 1), total));
    return costs;
}

void OutputBuilder::onAnswerSetFoundWithWeakConstraint(Interpretation&, Program& program) {
    if (program.weakConstraintLevels.empty()) return;
    const std::vector<std::int64_t> costs = currentCosts(program);
    std::ostream& out = std::cout;
    out << "COST";
    for (std::size_t i = 0; i < costs.size(); ++i)
        out << ' ' << costs[i] << '@' << program.weakConstraintLevels[costs.size() - 1 - i];
    out << std::endl;
}

void OutputBuilder::onSearchStart() {
    if (!vesk::settings.silent) std::cout << vesk::BANNER << "\n" << std::endl;
}

void OutputBuilder::onAnswerSetDone() {
    std::cout << vesk::settings.modelSeparator;
    std::cout.flush();
}

void OutputBuilder::onOptimumFound() { std::cout << "OPTIMUM" << std::endl; }

void OutputBuilder::onQueryAnsweredByGrounding(bool holds, bool cautious) {
    if (cautious)
        std::cout << (holds ? "the query is cautiously true." : "the query is cautiously false.") << std::endl;
    else
        std::cout << (holds ? "the query is bravely true." : "the query is bravely false.") << std::endl;
}
