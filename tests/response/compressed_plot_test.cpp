/*
 * Checks the character grid on which gains are plotted, and the compressed plot printed from such
 * gains. The grid tests pass a made-up gain table to build_plot_grid and look at cells, star rows
 * and lowest_row directly. The printing tests send gains through write_compressed_plot into a
 * CapturedReport and read the bytes back, often through compressed_rows, which strips frames and
 * labels, and star_rows, which lists where a cell is lit. Expected rows rest on two steps: a gain
 * is rounded to a whole decibel, then the levels are gathered into rows five decibels apart.
 */
#include "response/compressed_plot.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "response/plot_test_support.hpp"
#include "support/captured_report.hpp"

namespace morvane {
namespace {

using plot_testing::gains_from;
using plot_testing::lines_of;
using plot_testing::response_of;

constexpr double kInf = std::numeric_limits<double>::infinity();

// Row r stands for 11 - r dB, so row 1 is 10 dB and row 11 is 0 dB. The range is judged on the
// rounded level: 10.49 becomes 10 and lands in row 1, while 10.5 becomes 11 and gets no star. At
// the bottom -129.49 gives row 140, but -129.5 becomes -130, one row too deep.
TEST(PlotGrid, GainsAreRoundedHalvesAwayFromZeroToTheirRow) {
  struct Case {
    double gain;
    int row;  // 0: no star
  };
  const std::vector<Case> cases = {
      {10.5, 0},   {10.49, 1}, {10.0, 1},      {9.5, 1},          {2.5, 8},
      {2.49, 9},   {0.49, 11}, {0.0, 11},      {-0.0, 11},        {-0.5, 12},
      {-2.49, 13}, {-2.5, 14}, {-129.49, 140}, {-129.5, 0},       {1e300, 0},
      {-1e300, 0}, {kInf, 0},  {-kInf, 0},     {std::nan(""), 0},
  };
  std::vector<double> gains;
  for (const Case& k : cases) gains.push_back(k.gain);
  const PlotGrid grid = build_plot_grid(gains_from(1, gains));
  int lowest = 0;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const int c = static_cast<int>(k) + 1;
    EXPECT_EQ(grid.row_of_column(c), cases[k].row) << "gain " << cases[k].gain;
    // Counting down the whole column finds a second star, which row_of_column alone would not
    // show.
    int stars = 0;
    for (int r = 1; r <= kPlotRows; ++r) {
      if (grid.cell(r)(c) == '*') {
        ++stars;
        EXPECT_EQ(r, cases[k].row) << "gain " << cases[k].gain;
      }
    }
    EXPECT_EQ(stars, cases[k].row == 0 ? 0 : 1) << "gain " << cases[k].gain;
    lowest = std::max(lowest, cases[k].row);
  }
  EXPECT_EQ(grid.lowest_row, lowest);
}

TEST(PlotGrid, GridMarksStandEveryTenDecibelsAtEveryTenthOfTheSamplingRate) {
  // 50 dB lies above the top row, so no star covers a mark and lowest_row stays 0.
  const PlotGrid grid = build_plot_grid(gains_from(1, {}, 50.0));
  for (int r = 1; r <= kPlotRows; ++r) {
    for (int c = 1; c <= kPlotColumns; ++c) {
      // Column c stands for (c - 1) / 200 of the sampling rate, so columns 21, 41 up to 101 are
      // 0.1 to 0.5. Rows 11 to 131 are 0 to -120 dB; the 10 dB row and column 1 carry no marks.
      const bool mark = r % 10 == 1 && r >= 11 && r <= 131 && c % 20 == 1 && c >= 21;
      EXPECT_EQ(grid.cell(r)(c), mark ? '+' : ' ') << "row " << r << ", column " << c;
    }
  }
  EXPECT_EQ(grid.lowest_row, 0);
  for (int c = 1; c <= kPlotColumns; ++c) EXPECT_EQ(grid.row_of_column(c), 0);
}

TEST(PlotGrid, AStarReplacesAGridMark) {
  const PlotGrid grid = build_plot_grid(gains_from(1, {}, -10.0));
  EXPECT_EQ(grid.cell(21)(41), '*');
  EXPECT_EQ(grid.cell(11)(41), '+');
  EXPECT_EQ(grid.lowest_row, 21);
}

// The 18 rows of the printed compressed plot, as 50 characters each.
std::vector<std::string> compressed_rows(const Table<double, kResponsePoints>& gains,
                                         const DesignProblem& problem = {}) {
  testing::CapturedReport run;
  write_compressed_plot(run.writer, response_of(gains), problem);
  const std::vector<std::string> lines = lines_of(run.file_bytes());
  std::vector<std::string> rows;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].find("COMPRESSED FILTER RESPONSE (dB)") == std::string::npos) continue;
    for (int q = 1; q <= 18; ++q) {
      const std::string& line = lines.at(k + static_cast<std::size_t>(q));
      // A row has its label at 5 to 8, the bracket at 9, fifty cells from 10, the other bracket at
      // 60 and the label again. Labels run from 10 dB at q = 1 to -75 dB at q = 18.
      EXPECT_EQ(line.size(), 65u);
      EXPECT_EQ(std::stoi(line.substr(5, 4)), 15 - 5 * q) << line;
      EXPECT_EQ(line.substr(9, 1) + line.substr(60, 1), "][") << line;
      EXPECT_EQ(std::stoi(line.substr(61)), 15 - 5 * q) << line;
      rows.push_back(line.substr(10, 50));
    }
  }
  return rows;
}

// The compressed rows in which cell j holds a star.
std::vector<int> star_rows(const std::vector<std::string>& rows, int j) {
  std::vector<int> found;
  for (std::size_t q = 0; q < rows.size(); ++q) {
    if (rows[q][static_cast<std::size_t>(j - 1)] == '*') found.push_back(static_cast<int>(q) + 1);
  }
  return found;
}

// A row takes the rounded levels within two decibels of its label. For example -7.4 becomes -7 and
// joins row 4, labelled -5, while -7.5 becomes -8 and falls to row 5, labelled -10. Levels under
// -77 belong to no row.
TEST(CompressedPlot, RowsGatherTheLevelsAroundTheirLabels) {
  struct Case {
    double gain;
    int row;  // 0: in no row
  };
  // One gain per column pair, in the pair's first point.
  const std::vector<Case> cases = {
      {10.5, 0},  {10.49, 1},   {9.0, 1},    {8.0, 1},     {7.0, 2},
      {3.0, 2},   {2.0, 3},     {-2.49, 3},  {-2.5, 4},    {-7.4, 4},
      {-7.5, 5},  {-72.49, 17}, {-72.5, 18}, {-77.49, 18}, {-77.5, 0},
      {-90.0, 0}, {-129.0, 0},  {-kInf, 0},  {kInf, 0},    {std::nan(""), 0},
  };
  Table<double, kResponsePoints> gains = gains_from(1, {}, 99.0);
  // Cell j is fed by points 2j - 1 and 2j, so case k sits in point 2k + 1 and shows in cell k + 1.
  // The 99 dB fill keeps the other point of the pair off the plot.
  for (std::size_t k = 0; k < cases.size(); ++k) gains(2 * static_cast<int>(k) + 1) = cases[k].gain;
  const std::vector<std::string> rows = compressed_rows(gains);
  ASSERT_EQ(rows.size(), 18u);
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const std::vector<int> expected =
        cases[k].row == 0 ? std::vector<int>{} : std::vector<int>{cases[k].row};
    EXPECT_EQ(star_rows(rows, static_cast<int>(k) + 1), expected) << "gain " << cases[k].gain;
  }
}

// In cell 1, 0 dB lights row 3 and -10 dB row 5, with row 4 left dark between them. In cell 2, -3
// and -4 dB share row 4.
TEST(CompressedPlot, BothPointsOfAPairCanLightTheirColumn) {
  const std::vector<std::string> rows = compressed_rows(gains_from(1, {0.0, -10.0, -3.0, -4.0}));
  EXPECT_EQ(star_rows(rows, 1), (std::vector<int>{3, 5}));
  EXPECT_EQ(star_rows(rows, 2), (std::vector<int>{4}));
}

TEST(CompressedPlot, ADeepStopbandIsLeftOutButEveryRowIsPrinted) {
  const std::vector<std::string> rows =
      compressed_rows(gains_from(1, std::vector<double>(40, 0.0), -90.0));
  ASSERT_EQ(rows.size(), 18u);
  const std::string blank(50, ' ');
  std::string marks = blank;
  for (int j = 10; j <= 50; j += 10) marks[static_cast<std::size_t>(j - 1)] = '+';
  for (int q = 1; q <= 18; ++q) {
    std::string expected = q % 4 == 3 ? marks : blank;
    // Forty points at 0 dB fill cells 1 to 20 and cover the marks in cells 10 and 20; those in 30,
    // 40 and 50 remain.
    if (q == 3) expected.replace(0, 20, std::string(20, '*'));
    EXPECT_EQ(rows[static_cast<std::size_t>(q - 1)], expected) << "row " << q;
  }
}

// Fifty cells of two points use up points 1 to 100, so 0 dB at point 101 shows nowhere, while at
// point 100 it lights cell 50.
TEST(CompressedPlot, TheLastPointHasNoPlace) {
  Table<double, kResponsePoints> gains = gains_from(1, {}, -200.0);
  gains(101) = 0.0;
  const std::vector<std::string> rows = compressed_rows(gains);
  for (int j = 1; j <= 50; ++j) EXPECT_TRUE(star_rows(rows, j).empty()) << "cell " << j;
  gains(100) = 0.0;
  EXPECT_EQ(star_rows(compressed_rows(gains), 50), std::vector<int>{3});
}

TEST(CompressedPlot, WithoutAnyStarOnlyTheGridMarksArePrinted) {
  const std::vector<std::string> rows = compressed_rows(gains_from(1, {}, 10.5));
  ASSERT_EQ(rows.size(), 18u);
  for (const std::string& row : rows) EXPECT_EQ(row.find('*'), std::string::npos) << row;
  EXPECT_EQ(rows[14], "         +         +         +         +         +");
}

TEST(CompressedPlot, TheProgressLineIsOnTheConsoleOnly) {
  testing::CapturedReport run;
  // With a line pending, the first CR LF on the console ends that line, and only the next two make
  // empty lines.
  run.writer.console().set_line_pending(true);
  write_compressed_plot(run.writer, response_of(gains_from(1, {}, 0.0)), DesignProblem{});
  // Two empty lines, the line, two empty lines; then the title's three.
  const std::string progress =
      "\r\n\r\n\r\n                    THE PLOT DATA IS BEING GENERATED.\r\n\r\n"
      "\r\n\r\n\r\n\r\n                COMPRESSED FILTER RESPONSE (dB)";
  EXPECT_EQ(run.console_bytes().substr(0, progress.size()), progress);
  EXPECT_EQ(run.file_bytes().find("PLOT DATA"), std::string::npos);
  EXPECT_EQ(run.file_bytes().substr(0, 8), "\r\n\r\n\r\n  ");
}

TEST(CompressedPlot, TheHzAxisShowsTenthsOfTheSamplingRateInSinglePrecision) {
  struct Case {
    std::int32_t rate;
    const char* axis;
  };
  // Each value has ten characters, its point included. Half the largest rate would need eleven, so
  // asterisks fill that field.
  const std::vector<Case> cases = {
      {8000, "          0      800.     1600.     2400.     3200.     4000.   FREQ. (Hz)"},
      // 1234.5 and the others are exact in single precision; halves round away
      {12345, "          0     1235.     2469.     3704.     4938.     6173.   FREQ. (Hz)"},
      // the fivefold of the largest rate is formed without overflow; 7 digits
      {2147483647, "          0214748400.429496700.644245100.858993500.**********   FREQ. (Hz)"},
  };
  for (const Case& k : cases) {
    DesignProblem problem;
    problem.edge_unit = kEdgesInHz;
    problem.sampling_rate = k.rate;
    testing::CapturedReport run;
    write_compressed_plot(run.writer, response_of(gains_from(1, {}, 0.0)), problem);
    const std::vector<std::string> lines = lines_of(run.file_bytes());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), k.axis);
  }
  // A float keeps 24 significant bits, so the literal itself is rounded, to 1073741824.
  EXPECT_EQ(axis_frequency_hz(2147483647, 5), 1073741823.5f);
}

TEST(CompressedPlot, TheNormalisedAxisEndsWithItsBlank) {
  testing::CapturedReport run;
  DesignProblem problem;
  problem.edge_unit = kNormalisedEdges;
  write_compressed_plot(run.writer, response_of(gains_from(1, {}, 0.0)), problem);
  const std::vector<std::string> lines = lines_of(run.file_bytes());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(),
            "         ]....... .1 ...... .2 ...... .3 ...... .4 ...... .5 NORM. SAMPLE RATE ");
}

}  // namespace
}  // namespace morvane
