#include "response/compressed_plot.hpp"

#include <array>
#include <cmath>
#include <span>
#include <string_view>

namespace morvane {
namespace {

constexpr text::FieldList kProgress = R"~(/, /, 20X, " THE PLOT DATA IS BEING GENERATED.", /, /)~";
constexpr text::FieldList kTitle = R"~(/, /, /, 17X, "COMPRESSED FILTER RESPONSE (dB)")~";
constexpr text::FieldList kRow = R"~(5X, I4, "]", 50A1, "[", I4)~";
constexpr text::FieldList kNormalisedAxis =
    R"~(9X, "]", "....... .1 ...... .2 ...... .3 ...... .4 ...... .5", " NORM. SAMPLE RATE ")~";
constexpr text::FieldList kHzAxis = R"~(10X, "0", 5(F10.0), 3X, "FREQ. (Hz)")~";

constexpr int kCompressedRows = 18;
constexpr int kCompressedColumns = 50;

// Levels of the first and the last fine row.
constexpr double kHighestLevel = 10.0;
constexpr double kLowestLevel = -129.0;

using CompressedPlot = Table<Table<char, kCompressedColumns>, kCompressedRows>;

// True when one of the fine rows first..last holds a star in fine column
// 2j - 1 or 2j.
bool pair_has_star(const PlotGrid& grid, int first, int last, int j) {
  for (int r = first; r <= last; ++r) {
    if (grid.cell(r)(2 * j - 1) == '*' || grid.cell(r)(2 * j) == '*') return true;
  }
  return false;
}

CompressedPlot compress(const PlotGrid& grid) {
  CompressedPlot plot;
  for (int q = 1; q <= kCompressedRows; ++q) {
    for (int j = 1; j <= kCompressedColumns; ++j) plot(q)(j) = ' ';
  }
  for (int q = 3; q <= 15; q += 4) {
    for (int j = 10; j <= kCompressedColumns; j += 10) plot(q)(j) = '+';
  }
  // Row 1 gathers the levels +10 to +8; every later row the five levels
  // centred on its label. Groups below the lowest star hold none.
  for (int j = 1; j <= kCompressedColumns; ++j) {
    if (pair_has_star(grid, 1, 3, j)) plot(1)(j) = '*';
  }
  for (int q = 2; q <= kCompressedRows && 5 * q - 6 <= grid.lowest_row; ++q) {
    for (int j = 1; j <= kCompressedColumns; ++j) {
      if (pair_has_star(grid, 5 * q - 6, 5 * q - 2, j)) plot(q)(j) = '*';
    }
  }
  return plot;
}

}  // namespace

double plot_level(double gain_db) {
  return std::trunc(gain_db < 0.0 ? gain_db - 0.5 : gain_db + 0.5);
}

PlotGrid build_plot_grid(const Table<double, kResponsePoints>& gain_db) {
  PlotGrid grid;
  for (int r = 1; r <= kPlotRows; ++r) {
    for (int c = 1; c <= kPlotColumns; ++c) grid.cell(r)(c) = ' ';
  }
  for (int r = 11; r <= 131; r += 10) {
    for (int c = 21; c <= kPlotColumns; c += 20) grid.cell(r)(c) = '+';
  }
  // Each point has one level, so its column gets at most one star; a level
  // off the grid (a gain of 10.5 dB or more, of -129.5 dB or less, or one
  // that is not finite) gets none. The level is compared as a double and
  // only a level on the grid becomes a row number.
  for (int c = 1; c <= kPlotColumns; ++c) {
    const double level = plot_level(gain_db(c));
    if (!(level >= kLowestLevel && level <= kHighestLevel)) continue;
    const int r = 11 - static_cast<int>(level);
    grid.cell(r)(c) = '*';
    grid.row_of_column(c) = static_cast<std::uint8_t>(r);
    if (r > grid.lowest_row) grid.lowest_row = r;
  }
  return grid;
}

float axis_frequency_hz(std::int32_t sampling_rate, int k) {
  const std::int64_t product = static_cast<std::int64_t>(sampling_rate) * k;
  return static_cast<float>(static_cast<double>(product) / 10.0);
}

std::array<text::Value, 5> hz_axis_values(std::int32_t sampling_rate) {
  std::array<text::Value, 5> values;
  for (int k = 1; k <= 5; ++k) {
    values[static_cast<std::size_t>(k - 1)] = axis_frequency_hz(sampling_rate, k);
  }
  return values;
}

PlotGrid write_compressed_plot(text::ReportWriter& writer, const FrequencyResponse& response,
                               const DesignProblem& problem) {
  writer.write_console(kProgress);
  PlotGrid grid = build_plot_grid(response.gain_db);
  const CompressedPlot plot = compress(grid);

  writer.write_both(kTitle);
  for (int q = 1; q <= kCompressedRows; ++q) {
    const std::int32_t label = 15 - 5 * q;
    const auto values = labelled_row(label, plot(q));
    writer.write_both(kRow, std::span<const text::Value>(values));
  }
  if (problem.edge_unit == kEdgesInHz) {
    const auto values = hz_axis_values(problem.sampling_rate);
    writer.write_both(kHzAxis, std::span<const text::Value>(values));
  } else {
    writer.write_both(kNormalisedAxis);
  }
  return grid;
}

}  // namespace morvane
