/*
 * Prints a run as a single JSON document, piece by piece while the search goes on. An answer set
 * is first held as a pending witness, because its costs come in a later callback; flushWitness
 * writes it when it is done, when the next one arrives or when the run ends. The rest of the
 * document comes from closing, which reads the counters and flags set by the callbacks. Since emit
 * also prepares closes for an early end, that state must be up to date before it is called.
 */
#include "output/JsonOutputBuilder.h"

#include <sys/resource.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/ModelGenerator.h"
#include "output/AbortOutput.h"
#include "model/ExitStatus.h"

namespace {

using Json = nlohmann::ordered_json;

// A JSON value as text; names that are not valid UTF-8 get replacement characters.
std::string text(const Json& value, int indent = -1) {
    // The default error handler of dump throws on invalid UTF-8, which would stop the output. An
    // indent of -1 gives a single line.
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// `block` (several lines) moved right by `spaces`, its first line excepted.
std::string indented(const std::string& block, int spaces) {
    std::string out;
    const std::string pad(static_cast<std::size_t>(spaces), ' ');
    for (char c : block) {
        out += c;
        // Padding after each newline lines a nested block, printed as if from column 0, up under
        // the key it is appended to.
        if (c == '\n') out += pad;
    }
    return out;
}

std::string numberList(const std::vector<std::int64_t>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ", ";
        out += std::to_string(values[i]);
    }
    return out;
}

double secondsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Seconds with three decimals, as a JSON number.
double rounded(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

double cpuSeconds() {
    struct rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

Json statisticsObject(const ModelGenerator& engine) {
    const Statistics& s = engine.statistics;
    const ProgramCounts c = countProgram(engine.program);
    Json lemmas = Json::array();
    // The average is guarded because a run may learn no constraint: 0.0 / 0.0 is NaN, which dump
    // writes as null.
    lemmas.push_back({{"Type", "Conflict"},
                      {"Sum", s.learnedConstraints},
                      {"AvgLen", s.learnedConstraints == 0 ? 0.0
                                                           : static_cast<double>(s.learnedLiterals) /
                                                                 static_cast<double>(s.learnedConstraints)}});
    lemmas.push_back({{"Type", "Loop"}, {"Sum", s.loopFormulas}});
    lemmas.push_back({{"Type", "Other"}, {"Sum", s.modelConstraints}});
    Json stats;
    stats["Core"] = {{"Choices", s.decisions}, {"Conflicts", s.conflicts}, {"Restarts", s.restarts}};
    stats["More"] = {{"Models", s.answerSets},
                     {"Lemma",
                      {{"Sum", s.learnedConstraints + s.loopFormulas + s.modelConstraints},
                       {"Deleted", s.deletedConstraints},
                       {"Kept", engine.program.learnedConstraints.size()},
                       {"Type", lemmas}}},
                     {"UnfoundedSets", s.unfoundedSets},
                     {"UnfoundedAtoms", s.unfoundedAtoms},
                     {"ModelChecks", s.modelChecks},
                     {"UnstableModels", s.unstableModels}};
    stats["LP"] = {{"Rules",
                    {{"Original", c.rules},
                     {"Normal", c.normal},
                     {"Disjunctive", c.disjunctive},
                     {"Constraints", c.constraints},
                     {"Choice", c.choiceRules},
                     {"Minimize", c.weakConstraints}}},
                   {"Atoms", c.atoms},
                   {"Aggregates", c.counts + c.sums},
                   {"Tight", c.cyclic == 0 ? "yes" : "no"}};
    return stats;
}

}  // namespace

JsonOutputBuilder::JsonOutputBuilder(const PrinterSettings& settings, bool query)
    : OutputBuilder(settings), queryRun(query) {}

std::string JsonOutputBuilder::header() const {
    Json input = Json::array();
    for (const std::string& name : settings.inputFiles) input.push_back(name == "-" || name == "--" ? "stdin" : name);
    if (input.empty()) input.push_back("stdin");
    std::string out = "{\n  \"Solver\": " + text(settings.solver) + ",\n";
    out += "  \"Input\": " + indented(text(input, 2), 2) + ",\n";
    // The Call object is left open here: flushWitness may add Witnesses to it, and closing ends
    // it.
    out += "  \"Call\": [\n    {";
    return out;
}

void JsonOutputBuilder::start() {
    // Several callbacks can be the first to need the header, so each calls this. A repeated call
    // must neither write a second header nor reset searchStart.
    if (started) return;
    started = true;
    searchStart = std::chrono::steady_clock::now();
    emit(header());
}

void JsonOutputBuilder::emit(const std::string& piece, bool last) {
    // The closes that follow `piece`, made before it is written: an allocation that fails
    // meanwhile leaves the close of what is already out in force.
    std::string onSignal, onTimeLimit, onOutOfMemory;
    // The last piece leaves the three texts empty, so a signal after the end of the document adds
    // nothing to it.
    if (!last) {
        const char* result = written > 0 ? "SATISFIABLE" : "UNKNOWN";
        onSignal = closing(result, "INTERRUPTED", true, false, nullptr);
        onTimeLimit = closing(result, "TIME LIMIT", true, false, nullptr);
        onOutOfMemory = closing(result, "OUT OF MEMORY", true, false, nullptr);
    }
    // The guard lives to the end of the function, which makes the write and the exchange of the
    // closes one step for the signals. After the first witness, for example, the old close would
    // lack the bracket that ends the Witnesses array.
    vesk::SignalGuard guard;
    std::cout << piece;
    std::cout.flush();
    vesk::setAbortOutput(std::move(onSignal), std::move(onTimeLimit), std::move(onOutOfMemory));
}

void JsonOutputBuilder::flushWitness() {
    if (!hasPending) return;
    hasPending = false;
    // The first witness opens the array and later ones bring the comma before them, so no witness
    // needs to know whether it is the last.
    std::string piece = written == 0 ? "\n      \"Witnesses\": [\n" : ",\n";
    piece += "        {\n          \"Value\": [";
    piece += pendingWitness.empty() ? "]" : "\n            " + pendingWitness + "\n          ]";
    if (pendingHasCosts) {
        piece += ",\n          \"Costs\": [\n            " + numberList(pendingCosts) + "\n          ]";
        // Only witnesses that share the latest costs are kept. With costs 5, 3, 3 the set is
        // emptied at the first 3 and ends with two entries, or with one if both witnesses have the
        // same text.
        if (!costsSeen || pendingCosts != lastCosts) optimalWitnesses.clear();
        costsSeen = true;
        lastCosts = pendingCosts;
        optimalWitnesses.insert(pendingWitness);
    }
    piece += "\n        }";
    // Counted before emit, since closing uses written to decide whether there is a Witnesses array
    // to end.
    ++written;
    lastAtoms = pendingAtoms;
    emit(piece);
}

void JsonOutputBuilder::onAnswerSetFound(Interpretation& interpretation, Program& program) {
    // A witness still in hand is written before its fields are reused. On the first answer set
    // nothing is pending, so nothing precedes the header.
    flushWitness();
    start();
    pendingWitness.clear();
    pendingAtoms = 0;
    visitTrueAtoms(interpretation, program, [&](const std::string& name) {
        if (!pendingWitness.empty()) pendingWitness += ", ";
        pendingWitness += text(name);
        ++pendingAtoms;
    });
    pendingCosts.clear();
    pendingHasCosts = false;
    hasPending = true;
    lastModelSeconds = secondsBetween(searchStart, std::chrono::steady_clock::now());
    if (firstModelSeconds < 0) firstModelSeconds = lastModelSeconds;
}

void JsonOutputBuilder::onAnswerSetFoundWithWeakConstraint(Interpretation&, Program& program) {
    if (!hasPending) return;
    pendingCosts = currentCosts(program);
    pendingHasCosts = true;
}

void JsonOutputBuilder::onAnswerSetDone() { flushWitness(); }

void JsonOutputBuilder::onProgramIncoherent() {
    start();
    incoherent = true;
}

void JsonOutputBuilder::onSearchStart() { start(); }

void JsonOutputBuilder::onOptimumFound() {
    // Flushing first puts the last witness into lastCosts and optimalWitnesses, from which closing
    // takes the optimal cost and count.
    flushWitness();
    optimumProven = true;
}

void JsonOutputBuilder::onProgramText(Program& program) {
    std::ostringstream out;
    program.printProgram(out);
    Json lines = Json::array();
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Kept as ready text that ends in a comma, because closing places it before Models, which is
    // written in every case.
    members += "  \"Program\": " + indented(text(lines, 2), 2) + ",\n";
}

void JsonOutputBuilder::onPartialInterpretation(Interpretation& interpretation, Program& program) {
    Json trueAtoms = Json::array(), undefinedAtoms = Json::array();
    // The smaller size bounds the loop, so values is not read past its end. Index 0 is not listed.
    const std::size_t count = program.atoms.size() < interpretation.size ? program.atoms.size() : interpretation.size;
    for (std::size_t i = 1; i < count; ++i) {
        const unsigned value = interpretation.values[i];
        Json* into = value == truth::TRUE_VALUE ? &trueAtoms : truth::isUndefined(value) ? &undefinedAtoms : nullptr;
        if (into == nullptr || program.names.hidden(static_cast<unsigned>(i))) continue;
        into->push_back(std::string(program.names[static_cast<unsigned>(i)]));
        auto more = program.moreNames.find(static_cast<unsigned>(i));
        if (more != program.moreNames.end())
            for (const std::string& other : more->second) into->push_back(other);
    }
    Json partial;
    partial["True"] = trueAtoms;
    partial["Undefined"] = undefinedAtoms;
    members += "  \"Interpretation\": " + indented(text(partial, 2), 2) + ",\n";
}

void JsonOutputBuilder::onPropagationFailed() { incoherent = true; }

void JsonOutputBuilder::onQueryAnsweredByGrounding(bool holds, bool) {
    start();
    groundedQuery = true;
    groundedAnswer = holds;
}

std::string JsonOutputBuilder::closing(const char* result, const char* stopKey, bool more, bool withTime,
                                       const ModelGenerator* engine) const {
    std::string out = written > 0 ? "\n      ]\n    }\n  ],\n" : "\n\n    }\n  ],\n";
    out += "  \"Result\": " + text(result) + ",\n";
    if (stopKey != nullptr) out += "  " + text(stopKey) + ": 1,\n";
    out += members;
    // An answer from the grounder comes first. Otherwise a written answer set means no and an
    // incoherent program means yes; while neither is known, the member is left out.
    if (groundedQuery)
        out += std::string("  \"Query\": ") + (groundedAnswer ? "\"yes\"" : "\"no\"") + ",\n";
    else if (queryRun && (written > 0 || incoherent))
        out += std::string("  \"Query\": ") + (written > 0 ? "\"no\"" : "\"yes\"") + ",\n";
    out += "  \"Models\": {\n    \"Number\": " + std::to_string(written) + ",\n    \"More\": " +
           (more ? "\"yes\"" : "\"no\"");
    if (costsSeen && !settings.costsEnumerated) {
        out += std::string(",\n    \"Optimum\": ") + (optimumProven ? "\"yes\"" : "\"unknown\"");
        // The count is 0 until the optimum is proven, because cheaper witnesses may still come.
        out += ",\n    \"Optimal\": " + std::to_string(optimumProven ? optimalWitnesses.size() : 0);
        out += ",\n    \"Costs\": [\n      " + numberList(lastCosts) + "\n    ]";
    }
    const bool brave = settings.braveConsequences;
    if ((brave || settings.cautiousConsequences) && !queryRun && written > 0) {
        // The last witness is the consequences once the search is complete.
        out += std::string(",\n    ") + (brave ? "\"Brave\": " : "\"Cautious\": ") + (more ? "\"unknown\"" : "\"yes\"");
        if (!more) out += ",\n    \"Consequences\": {\n      \"True\": " + std::to_string(lastAtoms) + ",\n      \"Open\": 0\n    }";
    }
    out += "\n  },\n";
    // No comma here, since Time and Stats are optional and bring their own.
    out += "  \"Calls\": 1";
    if (withTime && engine != nullptr) {
        const auto now = std::chrono::steady_clock::now();
        Json time;
        time["Total"] = rounded(secondsBetween(engine->statistics.started, now));
        time["Solve"] = rounded(secondsBetween(searchStart, now));
        time["Model"] = rounded(firstModelSeconds < 0 ? 0.0 : firstModelSeconds);
        // Time spent finishing the search after the last model: a solve time of 5.0 with the last
        // model at 3.2 gives 1.8. Without a model lastModelSeconds is 0, so the whole search
        // counts.
        time["Unsat"] = rounded(more ? 0.0 : secondsBetween(searchStart, now) - lastModelSeconds);
        time["CPU"] = rounded(cpuSeconds());
        out += ",\n  \"Time\": " + indented(text(time, 2), 2);
        if (settings.statistics)
            out += ",\n  \"Stats\": " + indented(text(statisticsObject(*engine), 2), 2);
    }
    out += "\n}\n";
    return out;
}

void JsonOutputBuilder::onRunEnd(const ModelGenerator& engine, RunEnd end) {
    flushWitness();
    start();
    const char* result = "UNKNOWN";
    const char* stopKey = nullptr;
    bool more = false;
    // A stop is tested first and overrides the other flags; the result then depends on written
    // alone.
    if (end != RunEnd::Completed) {
        result = written > 0 ? "SATISFIABLE" : "UNKNOWN";
        stopKey = end == RunEnd::TimedOut ? "TIME LIMIT" : "INTERRUPTED";
        more = true;
    } else if (incoherent) {
        result = "UNSATISFIABLE";
    } else if (optimumProven && written > 0) {
        result = "OPTIMUM FOUND";
    } else if (written > 0) {
        result = "SATISFIABLE";
        more = engine.moreAnswerSetsPossible;
    } else {
        more = true;  // no verdict: the grounder decided a query, or the input was refused
    }
    emit(closing(result, stopKey, more, true, &engine), true);
}

void JsonOutputBuilder::prepareAbortDocument(const PrinterSettings& settings) {
    // This temporary builder has written nothing, so its header and closing together form a whole
    // document. When start emits the real header, the same guarded step replaces these texts with
    // closes that have no header, so it cannot appear twice.
    JsonOutputBuilder none(settings, false);
    vesk::setAbortOutput(none.header() + none.closing("UNKNOWN", "INTERRUPTED", true, false, nullptr),
                         none.header() + none.closing("UNKNOWN", "TIME LIMIT", true, false, nullptr),
                         none.header() + none.closing("UNKNOWN", "OUT OF MEMORY", true, false, nullptr));
}

void JsonOutputBuilder::onIncoherentInput() {
    start();
    incoherent = true;
    // Sent as the last piece, so nothing may be emitted after it. There is no engine to read from
    // here, hence no Time or Stats.
    emit(closing("UNSATISFIABLE", nullptr, false, false, nullptr), true);
}
