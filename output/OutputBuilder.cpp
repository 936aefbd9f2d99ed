#include "output/OutputBuilder.h"

#include <cstdint>
#include <iostream>

#include "model/Interpretation.h"
#include "model/Program.h"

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

void OutputBuilder::onAnswerSetFoundWithWeakConstraint(Interpretation&, Program& program) {
    if (program.weakConstraintLevels.empty()) return;
    const std::int64_t total =
        program.weakConstraintAggregate != nullptr ? static_cast<std::int64_t>(program.weakConstraintAggregate->trueSum) : 0;
    std::ostream& out = std::cout;
    out << "COST";
    for (std::size_t i = program.weakConstraintLevels.size(); i > 0; --i) {
        const int position = static_cast<int>(i - 1);
        out << ' ' << program.getCostOfLevel(position, total) << '@' << program.weakConstraintLevels[i - 1];
    }
    out << std::endl;
}
