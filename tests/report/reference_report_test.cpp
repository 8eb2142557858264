// The report sections from the line of asterisks to the last line of the
// fixed-point listing, for the problems of the reference runs, compared with
// the bytes those runs wrote on the console and into the output file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/design.hpp"
#include "report/fixed_point.hpp"
#include "report/impulse_report.hpp"
#include "support/captured_report.hpp"
#include "support/reference_problems.hpp"

namespace morvane {
namespace {

using testing::reference_problem;

std::string fixture(const std::string& run, const std::string& file) {
  return testing::read_fixture(run, file);
}

// From the start of the line of `stars` asterisks up to `end_marker`, which
// follows the last listing line.
std::string slice(const std::string& bytes, int stars, const std::string& end_marker) {
  const std::size_t start = bytes.find("\r\n" + std::string(stars, '*') + "\r\n");
  if (start == std::string::npos) return "(no line of asterisks)";
  const std::size_t end = bytes.find(end_marker, start);
  if (end == std::string::npos) return "(no frequency response title)";
  return bytes.substr(start + 2, end - start - 2);
}

class ReferenceReport : public ::testing::TestWithParam<const char*> {};

TEST_P(ReferenceReport, MatchesTheReferenceRunOnBothChannels) {
  const std::string run_name = GetParam();
  const DesignProblem problem = reference_problem(run_name);
  DesignOutcome outcome = design_filter(problem);
  ASSERT_EQ(outcome.refusal, Refusal::none);

  testing::CapturedReport run;
  write_impulse_response(run.writer, problem, outcome.symmetry, outcome.c);
  write_band_table(run.writer, problem, outcome.exchange.deviation);
  CoefficientScaling scaling;
  EXPECT_TRUE(
      write_fixed_point_coefficients(run.writer, problem, outcome.symmetry, outcome.c, scaling));

  // In the file the last listing line ends with its CR LF; on the console
  // the line break comes with the next record.
  const std::string file_end = "\r\n\r\n               FREQUENCY RESPONSE AND PLOT";
  const std::string console_end = "\r\n\r\n\r\n              FREQUENCY RESPONSE AND PLOT";
  EXPECT_EQ(run.file_bytes(), slice(fixture(run_name, "out.txt"), 70, file_end));
  EXPECT_EQ(run.console_bytes(), slice(fixture(run_name, "console.txt"), 69, console_end));
}

TEST_P(ReferenceReport, LeavesTheMirrorHalfUnscaled) {
  const std::string run_name = GetParam();
  const DesignProblem problem = reference_problem(run_name);
  DesignOutcome outcome = design_filter(problem);
  ASSERT_EQ(outcome.refusal, Refusal::none);
  const Coefficients unscaled = outcome.c;

  testing::CapturedReport run;
  write_impulse_response(run.writer, problem, outcome.symmetry, outcome.c);
  const int n = problem.length;
  const int m = outcome.symmetry.term_count;
  const double sign = outcome.symmetry.antisymmetric ? -1.0 : 1.0;
  for (int j = 1; j <= m; ++j) EXPECT_EQ(outcome.c(n + 1 - j), sign * unscaled(j)) << j;

  CoefficientScaling scaling;
  ASSERT_TRUE(
      write_fixed_point_coefficients(run.writer, problem, outcome.symmetry, outcome.c, scaling));
  for (int j = 1; j <= m; ++j) {
    EXPECT_EQ(outcome.c(j), unscaled(j) * scaling.scale) << j;
    // For an odd symmetric filter j = M is the middle tap, scaled in place.
    if (n + 1 - j > m) {
      EXPECT_EQ(outcome.c(n + 1 - j), sign * unscaled(j)) << j;
    }
  }
  EXPECT_EQ(scaling.scale_gain_db, 20.0 * std::log10(scaling.scale));
}

INSTANTIATE_TEST_SUITE_P(Runs, ReferenceReport,
                         ::testing::Values("lowpass24", "lowpass33_hz8000", "differentiator20",
                                           "hilbert20", "menu_reprompts"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace morvane
