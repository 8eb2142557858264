// The response sections of the five reference runs, byte for byte on both
// channels: the table, the compressed plot, the detailed plot or the note
// that it was not chosen, and the closing line.

#include <gtest/gtest.h>

#include <string>

#include "engine/design.hpp"
#include "report/fixed_point.hpp"
#include "response/compressed_plot.hpp"
#include "response/detailed_plot.hpp"
#include "response/response_table.hpp"
#include "support/captured_report.hpp"
#include "support/reference_problems.hpp"

namespace morvane {
namespace {

using testing::read_fixture;

struct ReferenceRun {
  std::string name;
  DesignProblem problem;
  const char* answer;  // the answer line given at the detailed-plot question
};

ReferenceRun reference_run(const std::string& name) {
  // Only the differentiator's run declines the detailed plot.
  return {name, testing::reference_problem(name), name == "differentiator20" ? "x" : "1"};
}

class ResponseSectionsOfReferenceRuns : public ::testing::TestWithParam<const char*> {};

TEST_P(ResponseSectionsOfReferenceRuns, MatchBothChannelsByteForByte) {
  const ReferenceRun run = reference_run(GetParam());
  DesignOutcome design = design_filter(run.problem);
  ASSERT_EQ(design.refusal, Refusal::none);
  const CoefficientScaling scaling = coefficient_scaling(design.symmetry, design.c);
  Coefficients scaled = design.c;
  for (int j = 1; j <= design.symmetry.term_count; ++j) scaled(j) = design.c(j) * scaling.scale;

  testing::CapturedReport report(std::string(run.answer) + "\n");
  // The coefficient listing before this section leaves its last line open.
  report.writer.console().set_line_pending(true);
  const FrequencyResponse response = write_response_table(
      report.writer, run.problem, design.symmetry, scaled, scaling.scale_gain_db);
  PlotGrid grid = write_compressed_plot(report.writer, response, run.problem);
  offer_detailed_plot(report.writer, report.input, grid, run.problem);

  // The file: from the two empty lines before the table title to the end of
  // the run's output file (one problem per run).
  const std::string file = report.file_bytes();
  const std::string expected_file = read_fixture(run.name, "out.txt");
  const std::size_t file_start = expected_file.find(file.substr(0, 80));
  ASSERT_NE(file_start, std::string::npos) << file.substr(0, 80);
  EXPECT_EQ(file, expected_file.substr(file_start));

  // The console: from the line break that ends the empty line after the
  // gain line up to the fresh line on which the answer is typed, or up to
  // the plot's last empty line, which stays open. The end-of-problem menu
  // follows: its leading empty record breaks an open line, then its first
  // text line starts.
  const std::string console = report.console_bytes();
  const std::string expected_console = read_fixture(run.name, "console.txt");
  const std::size_t console_start = expected_console.find(console.substr(0, 80));
  ASSERT_NE(console_start, std::string::npos) << console.substr(0, 80);
  EXPECT_EQ(console, expected_console.substr(console_start, console.size()));
  const std::string menu = std::string(report.writer.console().line_pending() ? "\r\n" : "") +
                           "\r\nTHE CURRENT DATA FILE IS";
  EXPECT_EQ(expected_console.substr(console_start + console.size(), menu.size()), menu);
}

INSTANTIATE_TEST_SUITE_P(FiveReferenceRuns, ResponseSectionsOfReferenceRuns,
                         ::testing::Values("lowpass24", "lowpass33_hz8000", "differentiator20",
                                           "hilbert20", "menu_reprompts"));

}  // namespace
}  // namespace morvane
