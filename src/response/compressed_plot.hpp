#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "entry/design_problem.hpp"
#include "entry/table.hpp"
#include "response/response_table.hpp"
#include "text/field_list.hpp"
#include "text/report_writer.hpp"

namespace morvane {

// The fine grid: row r stands for the level 11 - r dB (+10 down to -129),
// column c for response point c.
inline constexpr int kPlotRows = 140;
inline constexpr int kPlotColumns = kResponsePoints;

struct PlotGrid {
  // cell(r)(c): a blank, "+" (a grid mark), "*" (a response point), or a
  // slope mark "\" or "/" once the detailed plot has added them.
  Table<Table<char, kPlotColumns>, kPlotRows> cell;
  // The row of the star in column c, 0 when the column has none.
  Table<std::uint8_t, kPlotColumns> row_of_column;
  // The lowest row (most negative level) that holds a star, 0 when none does.
  int lowest_row = 0;
};

// The level a gain is plotted at: the gain rounded to a whole number of dB,
// halves away from zero. Kept as a double, so that any gain, however large
// or not finite, can be compared with the levels of the rows.
double plot_level(double gain_db);

// The grid of one problem, from its 101 gains.
PlotGrid build_plot_grid(const Table<double, kResponsePoints>& gain_db);

// The frequency in Hz of the k-th tenth of the sampling rate, as the axis
// labels of both plots print it.
float axis_frequency_hz(std::int32_t sampling_rate, int k);

// The five values of a Hz axis, at 0.1 .. 0.5 of the sampling rate.
std::array<text::Value, 5> hz_axis_values(std::int32_t sampling_rate);

// The values of one printed plot row: its label, one character per cell,
// and the label again.
template <int Columns>
std::array<text::Value, Columns + 2> labelled_row(std::int32_t label,
                                                  const Table<char, Columns>& cells) {
  std::array<text::Value, Columns + 2> values;
  values.front() = label;
  for (int c = 1; c <= Columns; ++c) {
    values[static_cast<std::size_t>(c)] = std::string_view(&cells(c), 1);
  }
  values.back() = label;
  return values;
}

// Writes the progress line (console only), builds the fine grid and prints
// the compressed plot of 5 dB per row and two points per column with its
// frequency axis. The grid is handed on to the detailed plot.
PlotGrid write_compressed_plot(text::ReportWriter& writer, const FrequencyResponse& response,
                               const DesignProblem& problem);

}  // namespace morvane
