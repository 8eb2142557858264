#pragma once

#include "entry/design_problem.hpp"
#include "response/compressed_plot.hpp"
#include "text/console_input.hpp"
#include "text/report_writer.hpp"

namespace morvane {

// Replaces the star of each inner column through which the curve runs
// straight on by "\" (falling) or "/" (rising). A column without a star
// counts, as a neighbour, as lying above every row.
void add_slope_marks(PlotGrid& grid);

// Asks whether the detailed plot is wanted (an answer line that starts with
// 1), prints it with slope marks down to the lowest star, or notes in the
// output file that it was not chosen; then writes the closing line of the
// problem's report to the output file.
void offer_detailed_plot(text::ReportWriter& writer, text::ConsoleInput& input, PlotGrid& grid,
                         const DesignProblem& problem);

}  // namespace morvane
