/*
 * Chooses the printer of a run from a table with one row per output format and two factories per
 * row, for programs without and with a query. The caller owns the sink it receives.
 */
#include "output/Printers.h"

#include "output/JsonOutputBuilder.h"

namespace {

// The unused bool gives these factories the same signature as makeJson, so that both fit the
// table's function pointers.
template <class Printer>
std::unique_ptr<AnswerSink> make(const PrinterSettings& settings, bool) {
    return std::unique_ptr<AnswerSink>(new Printer(settings));
}

std::unique_ptr<AnswerSink> makeJson(const PrinterSettings& settings, bool query) {
    return std::unique_ptr<AnswerSink>(new JsonOutputBuilder(settings, query));
}

struct PrinterEntry {
    OutputFormat format;
    std::unique_ptr<AnswerSink> (*plain)(const PrinterSettings&, bool);  // a program without a query
    std::unique_ptr<AnswerSink> (*query)(const PrinterSettings&, bool);  // with a query
};

// A new format needs a row here; without one newPrinter falls through to its default.
const PrinterEntry kPrinters[] = {
    {OutputFormat::Vesk, make<VeskOutputBuilder>, make<QueryOutputBuilder>},
    {OutputFormat::Silent, make<SilentOutputBuilder>, make<QueryOutputBuilder>},
    {OutputFormat::Competition, make<CompetitionOutputBuilder>, make<QueryCompetitionOutputBuilder>},
    {OutputFormat::ThirdCompetition, make<ThirdCompetitionOutputBuilder>, make<ThirdCompetitionOutputBuilder>},
    {OutputFormat::Json, makeJson, makeJson},
};

}  // namespace

std::unique_ptr<AnswerSink> newPrinter(OutputFormat format, bool query, const PrinterSettings& settings) {
    for (const PrinterEntry& entry : kPrinters)
        if (entry.format == format) return (query ? entry.query : entry.plain)(settings, query);
    // Reached only by a format that has no row, and then the query flag changes nothing.
    return make<VeskOutputBuilder>(settings, query);
}
