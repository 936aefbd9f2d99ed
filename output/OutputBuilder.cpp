/*
 * Implements what the printers of answer sets share: banner, costs, separators, partial
 * interpretations and the fixed verdict lines, all on standard output. Names of true atoms go
 * through appendTrueAtoms into answerText, which writeTrueAtoms sends out in a single write.
 * Progress and statistics are handed to the functions in vesk and report and appear on standard
 * error. Costs are read from the weak constraint aggregate as it stands at the call, so they
 * describe an answer set only while its assignment is still in place.
 */
#include "output/OutputBuilder.h"

#include <cstdint>
#include <cstdio>
#include <iostream>

#include "output/Progress.h"
#include "output/StatisticsReport.h"

void OutputBuilder::appendTrueAtoms(std::string& text, Interpretation& interpretation, Program& program,
                                    const char* separator, bool trailing) {
    // The smaller size bounds the ids, so neither the atom table nor the values are read past
    // their end: 10 atoms and 8 values make 7 the last id visited.
    const std::size_t count = program.atoms.size() < interpretation.size ? program.atoms.size() : interpretation.size;
    const unsigned* values = interpretation.values;
    bool first = true;
    // Ids are visited from 1, so id 0 is never printed.
    for (std::size_t i = 1; i < count; ++i) {
        if (values[i] != truth::TRUE_VALUE) continue;
        if (program.names.hidden(static_cast<unsigned>(i))) continue;
        program.appendNames(text, static_cast<unsigned>(i), separator, trailing, first);
    }
}

void OutputBuilder::write(const std::string& text) { std::cout.write(text.data(), static_cast<std::streamsize>(text.size())); }

void OutputBuilder::writeTrueAtoms(Interpretation& interpretation, Program& program, const char* open,
                                   const char* separator, bool trailing, const char* close) {
    // The buffer is a member and assign replaces its old text, so its storage can serve one answer
    // set after another. With "{", ", " and "}\n", atoms a and b leave as "{a, b}\n".
    answerText.assign(open);
    appendTrueAtoms(answerText, interpretation, program, separator, trailing);
    answerText += close;
    write(answerText);
}

std::vector<std::int64_t> OutputBuilder::currentCosts(Program& program) {
    std::vector<std::int64_t> costs;
    if (program.weakConstraintLevels.empty()) return costs;
    // The aggregate holds one sum over all levels, which costVector breaks up into the costs per
    // level. Without an aggregate the sum counts as 0.
    const std::int64_t total =
        program.weakConstraintAggregate != nullptr ? static_cast<std::int64_t>(program.weakConstraintAggregate->trueSum) : 0;
    return program.costVector(total);
}

void OutputBuilder::onAnswerSetFoundWithWeakConstraint(Interpretation&, Program& program) {
    // Without this test a bare "COST" would be printed, since currentCosts returns an empty vector
    // here.
    if (program.weakConstraintLevels.empty()) return;
    const std::vector<std::int64_t> costs = currentCosts(program);
    std::ostream& out = std::cout;
    out << "COST";
    // Costs run from the highest level down and weakConstraintLevels from the lowest up, hence the
    // mirrored index: costs 3 and 5 with levels 1 and 2 print "COST 3@2 5@1".
    for (std::size_t i = 0; i < costs.size(); ++i)
        out << ' ' << costs[i] << '@' << program.weakConstraintLevels[costs.size() - 1 - i];
    out << std::endl;
}

void OutputBuilder::onSearchStart() {
    if (!settings.silent) std::cout << settings.banner << "\n" << std::endl;
}

void OutputBuilder::onAnswerSetDone() {
    std::cout << settings.modelSeparator;
    std::cout.flush();
}

void OutputBuilder::flushAnswerSet() { std::cout.flush(); }

void OutputBuilder::onProgramText(Program& program) {
    program.printProgram(std::cout);
    std::cout.flush();
}

// Two passes over the same ids, one for each list. A named atom whose value is neither exactly
// true nor undefined shows up in neither.
void OutputBuilder::onPartialInterpretation(Interpretation& interpretation, Program& program) {
    const std::size_t atomCount = program.atoms.size();
    std::string text = "true: {";
    bool first = true;
    for (std::size_t i = 1; i < atomCount && i < interpretation.size; ++i) {
        if (program.names.hidden(static_cast<unsigned>(i)) || interpretation.values[i] != truth::TRUE_VALUE) continue;
        program.appendNames(text, static_cast<unsigned>(i), ", ", false, first);
    }
    std::cout << text << "}" << std::endl;
    text = "undefined: {";
    // Reset with the text, so that the second list does not start as a continuation of the first.
    first = true;
    for (std::size_t i = 1; i < atomCount && i < interpretation.size; ++i) {
        if (program.names.hidden(static_cast<unsigned>(i)) || !truth::isUndefined(interpretation.values[i])) continue;
        program.appendNames(text, static_cast<unsigned>(i), ", ", false, first);
    }
    std::cout << text << "}" << std::endl;
}

void OutputBuilder::onProgress(const ModelGenerator& engine) { vesk::printProgressWhenDue(engine); }

void OutputBuilder::onOptimumFound() { std::cout << "OPTIMUM" << std::endl; }

void OutputBuilder::onQueryAnsweredByGrounding(bool holds, bool cautious) {
    if (cautious)
        std::cout << (holds ? "the query is cautiously true." : "the query is cautiously false.") << std::endl;
    else
        std::cout << (holds ? "the query is bravely true." : "the query is bravely false.") << std::endl;
}

void OutputBuilder::onIncoherentInput() {
    if (!settings.silent) std::cout << settings.banner << "\n\nINCOHERENT\n";
    std::cout.flush();
}

void OutputBuilder::onStatisticsReport(const ModelGenerator& engine, RunEnd end) {
    if (!settings.statistics) return;
    const std::string text = report::runStatistics(engine, settings.statisticsLevel, end, settings.checkerPolarity);
    // What standard output still buffers goes out first, so the report follows it when both
    // streams share a terminal.
    std::fflush(stdout);
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}
