/*
 * Checks the literal text of the convergence warning and of the refusal messages, with CRLF line
 * ends, on both channels of a CapturedReport. Each text line in the file starts with a blank that
 * the console line lacks; empty lines are the same on both.
 */
#include "report/design_messages.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/captured_report.hpp"

namespace morvane {
namespace {

TEST(ConvergenceFailure, AnEmptyLineAndFourLinesOnBothChannels) {
  testing::CapturedReport run;
  write_convergence_failure(run.writer);
  run.writer.prepare_for_read();
  EXPECT_EQ(run.file_bytes(),
            "\r\n"
            " *******FAILURE TO CONVERGE********\r\n"
            " PROBABLE CAUSE IS MACHINE ROUNDING ERROR\r\n"
            " THE IMPULSE RESPONSE MAY BE CORRECT\r\n"
            " CHECK WITH A FREQUENCY RESPONSE\r\n");
  EXPECT_EQ(run.console_bytes(),
            "\r\n"
            "*******FAILURE TO CONVERGE********\r\n"
            "PROBABLE CAUSE IS MACHINE ROUNDING ERROR\r\n"
            "THE IMPULSE RESPONSE MAY BE CORRECT\r\n"
            "CHECK WITH A FREQUENCY RESPONSE\r\n");
}

// Reasons whose text names no band are given band 0.
struct RefusalCase {
  Refusal refusal;
  int band;
  const char* reason;  // the reason's record, leading blank included
};

class RefusalMessage : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalMessage, HeadAndReasonBetweenEmptyLines) {
  const RefusalCase& r = GetParam();
  testing::CapturedReport run;
  write_refusal(run.writer, r.refusal, r.band);
  run.writer.prepare_for_read();
  const std::string head = " ***  THIS PROBLEM CANNOT BE DESIGNED  ***";
  const std::string reason = r.reason;
  EXPECT_EQ(run.file_bytes(), "\r\n" + head + "\r\n" + reason + "\r\n\r\n");
  // Deriving the console text from the file strings shows that the channels differ in nothing but
  // the leading blank.
  EXPECT_EQ(run.console_bytes(), "\r\n" + head.substr(1) + "\r\n" + reason.substr(1) + "\r\n\r\n");
}

// zero_weight appears with bands 3 and 10 to show the number right-aligned in three columns after
// the # sign.
INSTANTIATE_TEST_SUITE_P(
    EveryReason, RefusalMessage,
    ::testing::Values(
        RefusalCase{Refusal::zero_weight, 3, " BAND #  3 HAS A RIPPLE CONSTANT OF ZERO"},
        RefusalCase{Refusal::zero_weight, 10, " BAND # 10 HAS A RIPPLE CONSTANT OF ZERO"},
        RefusalCase{Refusal::band_one_ends_at_zero, 1,
                    " BAND #  1 ENDS AT ZERO FREQUENCY, WHERE THE RESPONSE MUST BE ZERO"},
        RefusalCase{Refusal::too_few_grid_points, 0,
                    " THE BANDS HOLD TOO FEW GRID POINTS FOR THIS FILTER LENGTH"},
        RefusalCase{Refusal::breakdown, 0,
                    " THE EXCHANGE BROKE DOWN: COINCIDING FREQUENCIES OR OVERFLOW"}));

// With none, not even the surrounding empty lines are written, so the call leaves no trace in the
// report.
TEST(RefusalMessage, NoneWritesNothing) {
  testing::CapturedReport run;
  write_refusal(run.writer, Refusal::none, 0);
  EXPECT_EQ(run.file_bytes(), "");
  EXPECT_EQ(run.console_bytes(), "");
}

}  // namespace
}  // namespace morvane
