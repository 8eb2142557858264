#pragma once

#include "entry/design_problem.hpp"
#include "text/console_input.hpp"
#include "text/report_writer.hpp"

namespace morvane {

// The question-and-answer entry of one design problem, after the option
// menu has set its kind: band count, length, edge unit (and sampling rate),
// the edges, the function or slope and the ripple weight of each band. Every
// accepted answer is echoed to the output file; the dialogue ends with the
// RUNNING line.
void enter_problem(text::ReportWriter& writer, text::ConsoleInput& input, DesignProblem& problem);

}  // namespace morvane
