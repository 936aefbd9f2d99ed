#pragma once

class Program;

// What the preparation of a program is asked to do beside what it always does.
struct PreparationSettings {
    // Count the occurrences of the aggregate set atoms for the heuristics (Program::aggregatesInit).
    bool aggregateOccurrences = false;
    // Merge the atoms that are only the complement of another (model/ComplementAtoms.h). Off
    // where the rules as read must stay: a proof speaks of them, a printout shows them.
    bool mergeComplementAtoms = false;
};

// Readies a program read in full for the search: the merge of complement atoms when asked,
// the linear costs of the weak constraints
// and their aggregate, the occurrence counts, the translation of the aggregates on positive
// loops (model/RecursiveAggregateTranslation.h), the dependency graph and its components.
// Throws vesk::ProgramError when the costs do not fit or a translation would be too large.
void prepareProgram(Program& program, const PreparationSettings& settings);
