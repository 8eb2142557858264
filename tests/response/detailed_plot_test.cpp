/*
 * Checks the slope marks that replace stars in a PlotGrid, and the question that offers the
 * detailed plot. The slope tests build a grid from gains, run add_slope_marks and read the result
 * column by column through shown. The plot tests go through offer, which feeds one answer line to
 * offer_detailed_plot and returns the console and file bytes apart; plot_lines then cuts the file
 * text down to the plot itself. Grid rows count downwards from 10 dB, so the lowest star decides
 * how many rows are printed.
 */
#include "response/detailed_plot.hpp"

#include <gtest/gtest.h>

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

constexpr double kInf = std::numeric_limits<double>::infinity();

// What column c shows after the slope marks: the character at its star's
// row, or a blank for a column without a star.
char shown(const PlotGrid& grid, int c) {
  // Row 0 means that the column has no star. It is not a row of the grid, so it must be caught
  // before cell is called.
  const int r = grid.row_of_column(c);
  return r == 0 ? ' ' : grid.cell(r)(c);
}

// A star becomes a backslash when its left neighbour is higher and its right one lower, and a
// slash when it is the other way round; beside an equal neighbour, on a peak or in a dip it stays.
// A starless neighbour counts as higher, even if its gain is below the grid. In the run from
// column 50, -22 is therefore a dip and stays, while -5, with a lower left and a starless right
// neighbour, becomes a slash.
TEST(SlopeMarks, FollowTheDirectionOfTheCurveThroughEachPoint) {
  struct Case {
    const char* what;
    int first_column;
    std::vector<double> gains;  // columns outside them have no star
    const char* expected;       // what the columns show, from first_column on
  };
  // Columns 1 and 101 lack a neighbour on one side and keep their stars. With -1, -2, -3 from
  // column 1 only the middle star changes, because -3 has the starless column 4 on its right and
  // counts as a dip.
  const std::vector<Case> cases = {
      {"falling run between equal ends", 1, {-18, -18, -19, -20, -21, -22, -22}, "**\\\\\\**"},
      {"rising run between equal ends", 1, {-22, -22, -21, -20, -19, -18, -18}, "**///**"},
      {"falling run between starless columns",
       50,
       {-10, -18, -19, -20, -21, -22, -5},
       "\\\\\\\\\\*/"},
      {"peak, slope, dip, and a starless right neighbour", 1, {-5, -3, -5, -7, -5}, "**\\*/"},
      {"a left neighbour above the grid counts as higher", 20, {11, -3, -6, -6}, " \\**"},
      {"a left neighbour below the grid counts as higher too", 20, {-kInf, -3, -6, -6}, " \\**"},
      {"a starless column marks neither neighbour", 30, {-3, -1, NAN, -9, -12}, "*/ \\*"},
      {"the first column keeps its star", 1, {-1, -2, -3}, "*\\*"},
      {"the last column keeps its star", 96, {-6, -5, -4, -3, -2, -1}, "*////*"},
  };
  for (const Case& k : cases) {
    PlotGrid grid = build_plot_grid(gains_from(k.first_column, k.gains));
    add_slope_marks(grid);
    std::string seen;
    for (std::size_t i = 0; i < std::string(k.expected).size(); ++i) {
      seen += shown(grid, k.first_column + static_cast<int>(i));
    }
    EXPECT_EQ(seen, k.expected) << k.what;
  }
}

TEST(SlopeMarks, OnlyStarsAreReplaced) {
  // 11 dB leaves column 4 without a star, so it counts as higher for columns 3 and 5. The 0 dB
  // fill puts column 8 above column 7.
  PlotGrid grid = build_plot_grid(gains_from(1, {-10, -11, -12, 11, -30, -31, -32}, 0.0));
  const PlotGrid before = grid;
  add_slope_marks(grid);
  int changed = 0;
  for (int r = 1; r <= kPlotRows; ++r) {
    for (int c = 1; c <= kPlotColumns; ++c) {
      if (grid.cell(r)(c) == before.cell(r)(c)) continue;
      ++changed;
      EXPECT_EQ(before.cell(r)(c), '*') << "row " << r << ", column " << c;
      // The row stays known after its star has been replaced; shown relies on this to find the
      // mark.
      EXPECT_EQ(grid.row_of_column(c), r);
    }
  }
  // Columns 2, 5 and 6 fall; column 3 and column 7 are dips.
  EXPECT_EQ(changed, 3);
  EXPECT_EQ(shown(grid, 2), '\\');
  EXPECT_EQ(shown(grid, 5), '\\');
  EXPECT_EQ(shown(grid, 6), '\\');
  EXPECT_EQ(shown(grid, 7), '*');
  EXPECT_EQ(grid.lowest_row, 43);
}

// Runs the question with one answer line.
struct Offered {
  std::string console;
  std::string file;
};
// Each call builds its own grid and report, so one answer cannot affect the next. The line feed is
// added here, and callers pass the bare answer.
Offered offer(const std::string& answer_line, const Table<double, kResponsePoints>& gains,
              std::int32_t edge_unit = kNormalisedEdges, std::int32_t sampling_rate = 1) {
  DesignProblem problem;
  problem.edge_unit = edge_unit;
  problem.sampling_rate = sampling_rate;
  PlotGrid grid = build_plot_grid(gains);
  testing::CapturedReport run(answer_line + "\n");
  offer_detailed_plot(run.writer, run.input, grid, problem);
  return {run.console_bytes(), run.file_bytes()};
}

const std::string kEndOfOutput =
    "\r\n                                    END OF OUTPUT\r\n\r\n\r\n\r\n";

// The first character decides: "10" and "1 2" choose the plot, but a blank before the 1 or an
// empty line declines it. The file gets the closing line either way.
TEST(DetailedPlot, OnlyAnAnswerStartingWithOneChoosesThePlot) {
  struct Case {
    const char* line;
    bool chosen;
  };
  const std::vector<Case> cases = {{"1", true},  {"10", true}, {"1 2", true}, {" 1", false},
                                   {"0", false}, {"x", false}, {"", false},   {"2", false}};
  const std::string prompt = "            ENTER 1 FOR THE DETAILED PLOT, OR 0 TO RESTART.\r\n";
  const std::string not_chosen =
      "\r\n\r\n                     ***  THE DETAILED PLOT WAS NOT CHOSEN ***\r\n\r\n\r\n";
  for (const Case& k : cases) {
    const Offered out = offer(k.line, gains_from(1, {}, -3.0));
    if (k.chosen) {
      const std::string title = "\r\n\r\n\r\n                   FILTER RESPONSE (dB)";
      EXPECT_EQ(out.console.substr(0, prompt.size() + title.size()), prompt + title) << k.line;
      EXPECT_NE(out.console.find("FILTER RESPONSE (dB)"), std::string::npos) << k.line;
      EXPECT_NE(out.file.find("FILTER RESPONSE (dB)"), std::string::npos) << k.line;
      EXPECT_EQ(out.file.find("NOT CHOSEN"), std::string::npos) << k.line;
      EXPECT_EQ(out.file.substr(out.file.size() - kEndOfOutput.size()), kEndOfOutput) << k.line;
    } else {
      // After a refusal the console holds the prompt alone; the note that the plot was not chosen
      // goes to the file.
      EXPECT_EQ(out.console, prompt) << k.line;
      EXPECT_EQ(out.file, not_chosen + kEndOfOutput) << k.line;
    }
    EXPECT_EQ(out.console.find("END OF OUTPUT"), std::string::npos) << k.line;
  }
}

// The lines of the file from the plot title to the caption under the labels.
std::vector<std::string> plot_lines(const Offered& out) {
  std::vector<std::string> lines = lines_of(out.file);
  // three empty lines, the title ... the caption, three empty lines, then
  // the closing line's empty line, its text and three empty lines
  EXPECT_GE(lines.size(), 12u);
  lines.erase(lines.begin(), lines.begin() + 3);
  lines.erase(lines.end() - 8, lines.end());
  return lines;
}

TEST(DetailedPlot, IsAsDeepAsTheLowestStar) {
  Table<double, kResponsePoints> gains = gains_from(1, {}, -40.0);
  // -85.2 rounds to -85 dB, which is row 96 and sets the depth. -200 dB gets no star and so adds
  // no rows.
  gains(37) = -85.2;
  gains(38) = -200.0;
  const std::vector<std::string> lines = plot_lines(offer("1", gains));
  // The title, 96 rows, then base line, labels and caption. Grid row r is therefore lines[r]:
  // lines[81] is 11 - 81 = -70 dB, a row with grid marks.
  ASSERT_EQ(lines.size(), 1u + 96u + 3u);
  EXPECT_EQ(lines.front(), "                    FILTER RESPONSE (dB)");
  EXPECT_EQ(lines[1], "       10]" + std::string(101, ' ') + "[   10");
  std::string deepest(101, ' ');
  deepest[36] = '*';
  EXPECT_EQ(lines[96], "      -85]" + deepest + "[  -85");
  std::string grid_row(101, ' ');
  for (int c = 21; c <= 101; c += 20) grid_row[static_cast<std::size_t>(c - 1)] = '+';
  EXPECT_EQ(lines[81], "      -70]" + grid_row + "[  -70");
  EXPECT_EQ(lines[97],
            "         ]..........|.........|.........|.........|.........|.........|.........|"
            ".........|.........|.........|....");
  EXPECT_EQ(lines[98],
            "          0                  0.1                 0.2                 0.3        "
            "         0.4                 0.5");
  EXPECT_EQ(lines[99], "                                                   NORMALIZED SAMPLE RATE");
}

TEST(DetailedPlot, WithoutAnyStarOnlyTheTitleBaseLineAndLabelsArePrinted) {
  // 12 dB is above the top row in every column, so lowest_row is 0 and no grid row is printed.
  const std::vector<std::string> lines = plot_lines(offer("1", gains_from(1, {}, 12.0)));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "                    FILTER RESPONSE (dB)");
  EXPECT_EQ(lines[1].substr(0, 11), "         ].");
}

TEST(DetailedPlot, HzLabelsEndUnderTheGridMarks) {
  const std::vector<std::string> lines =
      plot_lines(offer("1", gains_from(1, {}, 0.0), kEdgesInHz, 12345));
  // 0 dB is row 11, so eleven rows follow the title; the base line is at index 12 and the labels
  // at 13.
  ASSERT_EQ(lines.size(), 1u + 11u + 3u);
  EXPECT_EQ(lines[13],
            "          0               1235.               2469.               3704.          "
            "     4938.               6173.");
  EXPECT_EQ(lines[14], "                                   FREQUENCY (Hz)");
  // Ten characters stand before cell 1, which puts cell 21 at index 30.
  EXPECT_EQ(lines[13].find('.'), 30u);  // under cell 21
}

}  // namespace
}  // namespace morvane
