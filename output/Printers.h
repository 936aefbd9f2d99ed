#pragma once

#include <memory>

#include "engine/AnswerSink.h"
#include "output/OutputBuilder.h"

// The output formats a run can print in.
enum class OutputFormat { Vesk, Silent, Competition, ThirdCompetition, Json };

// The printer of a format; `query`: the program has a query, whose answer is printed in
// place of the answer sets.
std::unique_ptr<AnswerSink> newPrinter(OutputFormat format, bool query, const PrinterSettings& settings);
