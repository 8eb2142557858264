/*
 * Prints an already filled plot grid on request, with slope marks in place of some stars.
 * offer_detailed_plot asks the question and, on a yes, first lets add_slope_marks change the grid
 * in place, then has write_detailed_plot print the rows, base line and frequency axis to console
 * and file. A refusal is noted in the output file alone, and both answers end with the same
 * closing line there.
 */
#include "response/detailed_plot.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace morvane {
namespace {

constexpr text::FieldList kPrompt = R"~(12X, " ENTER 1 FOR THE DETAILED PLOT, OR 0 TO RESTART.")~";
constexpr text::FieldList kNotChosen =
    R"~(/, /, 20X, " ***  THE DETAILED PLOT WAS NOT CHOSEN ***", /, /)~";
constexpr text::FieldList kTitle = R"~(/, /, /, 20X, "FILTER RESPONSE (dB)")~";
constexpr text::FieldList kRow = R"~(5X, I4, "]", 101(A1), "[", 1X, I4)~";
// The bracket stands in print column 10, as in kRow, so the bars fall under plot columns 11, 21
// and so on to 101.
constexpr text::FieldList kBaseLine = R"~(9X, "].", 10(".........|"), "....")~";
constexpr text::FieldList kNormalisedLabels =
    R"~(10X, "0 ", 17X, "0.1", 17X, "0.2", 17X, "0.3", 17X, "0.4", 17X, "0.5")~";
constexpr text::FieldList kNormalisedCaption = R"~(51X, "NORMALIZED SAMPLE RATE", /, /, /)~";
constexpr text::FieldList kHzLabels = R"~(10X, "0", 5(F20.0))~";
constexpr text::FieldList kHzCaption = R"~(35X, "FREQUENCY (Hz)", /, /, /)~";
constexpr text::FieldList kEndOfOutput = R"~(/, 35X, " END OF OUTPUT", /, /, /)~";

void write_detailed_plot(text::ReportWriter& writer, const PlotGrid& grid,
                         const DesignProblem& problem) {
  writer.write_both(kTitle);
  for (int r = 1; r <= grid.lowest_row; ++r) {
    // Row 1 is labelled 10 and row 11 is labelled 0.
    const std::int32_t label = 11 - r;
    const auto values = labelled_row(label, grid.cell(r));
    writer.write_both(kRow, std::span<const text::Value>(values));
  }
  writer.write_both(kBaseLine);
  if (problem.edge_unit == kEdgesInHz) {
    const auto values = hz_axis_values(problem.sampling_rate);
    writer.write_both(kHzLabels, std::span<const text::Value>(values));
    writer.write_both(kHzCaption);
  } else {
    writer.write_both(kNormalisedLabels);
    writer.write_both(kNormalisedCaption);
  }
}

}  // namespace

void add_slope_marks(PlotGrid& grid) {
  const auto& row = grid.row_of_column;
  for (int c = 2; c < kPlotColumns; ++c) {
    const int here = row(c);
    const int before = row(c - 1);
    const int after = row(c + 1);
    if (here == 0 || here == before || here == after) continue;
    // Row numbers grow downwards, so 5, 6, 7 is falling; a peak such as 7, 5, 7 meets neither test
    // and keeps its star.
    if (before < here && here < after) {
      grid.cell(here)(c) = '\\';  // the point before lies higher, the one after lower
    } else if (before > here && here > after) {
      grid.cell(here)(c) = '/';
    }
  }
}

void offer_detailed_plot(text::ReportWriter& writer, text::ConsoleInput& input, PlotGrid& grid,
                         const DesignProblem& problem) {
  writer.write_console(kPrompt);
  const std::string answer = input.read_characters(1);
  // A blank answer line arrives as one space and counts as a refusal, while "10" is cut to "1" and
  // accepted.
  if (answer == "1") {
    add_slope_marks(grid);
    write_detailed_plot(writer, grid, problem);
  } else {
    writer.write_file(kNotChosen);
  }
  writer.write_file(kEndOfOutput);
}

}  // namespace morvane
