/*
 * Checks the way from floating coefficients to 16-bit fractional words: the conversion, its hex
 * form, the choice of scale and the listing. coefficient_scaling looks at C(1) to C(M) and brings
 * the largest magnitude to 32767/32768 if that value is positive, or to -1 if it is negative.
 * write_fixed_point_coefficients scales those entries in place, prints each with its mirror and
 * hands the scaling back through its last argument; it returns false when they are all zero.
 */
#include "report/fixed_point.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/captured_report.hpp"

namespace morvane {
namespace {

// hex is the two's complement word, so a negative step count k appears as 65536 + k.
struct WordCase {
  double scaled;
  const char* hex;
};

class FixedPointWord : public ::testing::TestWithParam<WordCase> {};

TEST_P(FixedPointWord, PositivesRoundOn32767AndNegativesTruncateOn32768) {
  const WordCase& w = GetParam();
  EXPECT_EQ(hex_form(fixed_point_word(w.scaled)), w.hex) << w.scaled;
}

// 0.5 * 32767 = 16383.5 goes up to 16384, which is 4000, and 0.1 gives 3276.7, rounded to 3277 or
// 0CCD. Negatives drop the fraction: -0.1 * 32768 = -3276.8 becomes -3276, and 65536 - 3276 is
// F334. NaN becomes 0000, and values past either end stop at 7FFF or 8000.
INSTANTIATE_TEST_SUITE_P(
    SampleValues, FixedPointWord,
    ::testing::Values(WordCase{0.5, "4000"}, WordCase{-0.5, "C000"}, WordCase{0.25, "2000"},
                      WordCase{-0.25, "E000"}, WordCase{0.0, "0000"}, WordCase{-0.0, "0000"},
                      WordCase{0.1, "0CCD"}, WordCase{-0.1, "F334"},
                      WordCase{3.0 / 32768.0, "0003"}, WordCase{-3.0 / 32768.0, "FFFD"},
                      WordCase{32767.0 / 32768.0,
                               "7FFE"},  // the largest positive coefficient after scaling
                      WordCase{-1.0, "8000"}, WordCase{1.0, "7FFF"},
                      WordCase{0.4999 / 32767.0, "0000"},  // below half a step
                      WordCase{0.5 / 32767.0, "0001"},     // a half goes up
                      WordCase{-0.9 / 32768.0, "0000"},    // truncates to 0: no negative word
                      WordCase{-1.0 / 32768.0, "FFFF"},
                      WordCase{-100.7 / 32768.0, "FF9C"},  // -100.7 truncates toward zero to -100
                      WordCase{std::numeric_limits<double>::quiet_NaN(), "0000"},
                      // Outside the fractional range nothing is converted out of range.
                      WordCase{2.0, "7FFF"}, WordCase{-2.0, "8000"}, WordCase{1e300, "7FFF"},
                      WordCase{-1e300, "8000"},
                      WordCase{std::numeric_limits<double>::infinity(), "7FFF"},
                      WordCase{-std::numeric_limits<double>::infinity(), "8000"}));

TEST(HexForm, FourUpperCaseDigitsWithLeadingZeros) {
  EXPECT_EQ(hex_form(0), "0000");
  EXPECT_EQ(hex_form(0x1D9), "01D9");
  EXPECT_EQ(hex_form(0xABCD), "ABCD");
  EXPECT_EQ(hex_form(0xFFFF), "FFFF");
  EXPECT_EQ(hex_form(0x000F), "000F");
}

// m is the number of independent coefficients; the leading false means not antisymmetric.
SymmetryCase symmetric(int m, bool odd) { return SymmetryCase{false, odd, m}; }

TEST(CoefficientScaling, APositiveLargestBecomesTheLargestFraction) {
  Coefficients c;
  c(1) = 0.25;
  // Slightly smaller in magnitude than C(3), so the positive value wins without a tie.
  c(2) = -0.5 + 1e-9;
  c(3) = 0.5;
  const CoefficientScaling s = coefficient_scaling(symmetric(3, true), c);
  EXPECT_EQ(s.largest_magnitude, 0.5);
  EXPECT_EQ(s.largest_value, 0.5);
  // (32767 / 32768) / 0.5, which is why the gain lies just under the 6.0206 dB of a plain factor
  // of 2.
  EXPECT_EQ(s.scale, 1.99993896484375);
  EXPECT_NEAR(s.scale_gain_db, 6.0203348, 1e-6);
}

TEST(CoefficientScaling, ANegativeLargestBecomesMinusOne) {
  Coefficients c;
  c(1) = 0.1;
  c(2) = -0.25;
  c(3) = 0.2;
  const CoefficientScaling s = coefficient_scaling(symmetric(3, true), c);
  EXPECT_EQ(s.largest_value, -0.25);
  // 1 / 0.25 = 4 takes C(2) to exactly -1, which the word can hold as 8000.
  EXPECT_EQ(s.scale, 4.0);
  EXPECT_NEAR(s.scale_gain_db, 12.0411998, 1e-6);
}

TEST(CoefficientScaling, OnEqualMagnitudesTheHigherIndexDecides) {
  Coefficients c;
  c(1) = 0.25;
  c(2) = -0.25;
  // C(2) is negative here, so the scale is 1 / 0.25. With the signs exchanged below, C(2) is
  // positive and the scale is (32767 / 32768) / 0.25.
  EXPECT_EQ(coefficient_scaling(symmetric(2, false), c).scale, 4.0);
  c(1) = -0.25;
  c(2) = 0.25;
  EXPECT_EQ(coefficient_scaling(symmetric(2, false), c).scale, 3.9998779296875);
  // Only C(1) .. C(M) count: a larger entry beyond M is not looked at.
  c(3) = -0.9;
  EXPECT_EQ(coefficient_scaling(symmetric(2, false), c).largest_magnitude, 0.25);
}

TEST(CoefficientScaling, AllZeroGivesAScaleOfZero) {
  Coefficients c;
  const CoefficientScaling s = coefficient_scaling(symmetric(4, false), c);
  EXPECT_EQ(s.largest_magnitude, 0.0);
  EXPECT_EQ(s.scale, 0.0);
  // The logarithm of a zero scale would be minus infinity, so this case needs a finite gain of its
  // own.
  EXPECT_TRUE(std::isfinite(s.scale_gain_db));
}

DesignProblem problem_of(FilterKind kind, int length) {
  DesignProblem p;
  p.kind = kind;
  p.length = length;
  return p;
}

constexpr const char* kTitleFile =
    "\r\n\r\n  SCALED COEFFICIENTS IN DECIMAL AND IN FRACTIONAL TWO'S COMPLEMENT FORM.\r\n\r\n";

TEST(FixedPointListing, SymmetricOddLengthPairsTheMiddleWithItself) {
  testing::CapturedReport run;
  Coefficients c;
  c(1) = 0.25;
  c(2) = 0.5;
  c(3) = 0.25;  // the mirror half, already completed
  CoefficientScaling scaling;
  ASSERT_TRUE(write_fixed_point_coefficients(run.writer, problem_of(kMultibandFilter, 3),
                                             symmetric(2, true), c, scaling));
  // C(1) becomes 0.4999847, and times 32767 that is just above 16383, hence 3FFF. C(2) becomes
  // 32767/32768, and times 32767 that rounds to 32766, hence 7FFE and not 7FFF.
  EXPECT_EQ(run.file_bytes(),
            std::string(kTitleFile) +
                "          THIS FILTER'S GAIN =   6.02 dB. COMPARED TO THE OUTPUT PLOT.\r\n"
                "\r\n"
                "          C(   1) =    .49998474E+00 = C(   3)        3FFF\r\n"
                "          C(   2) =    .99996948E+00 = C(   2)        7FFE\r\n");
  run.writer.prepare_for_read();
  EXPECT_EQ(run.console_bytes(),
            "\r\n\r\n SCALED COEFFICIENTS IN DECIMAL AND IN FRACTIONAL TWO'S COMPLEMENT FORM.\r\n"
            "\r\n"
            "         THIS FILTER'S GAIN =   6.02 dB. COMPARED TO THE OUTPUT PLOT.\r\n"
            "\r\n"
            "         C(   1) =    .49998474E+00 = C(   3)        3FFF\r\n"
            "         C(   2) =    .99996948E+00 = C(   2)        7FFE\r\n");
  EXPECT_EQ(scaling.scale, 1.99993896484375);
  // The independent entries are overwritten, so a caller that still needs the unscaled values must
  // copy them first.
  EXPECT_EQ(c(1), 0.25 * 1.99993896484375);
  EXPECT_EQ(c(2), 0.999969482421875);
  EXPECT_EQ(c(3), 0.25);  // the mirror half keeps its unscaled value
}

TEST(FixedPointListing, AntisymmetricOddLengthListsMirrorsAndTheZeroMiddle) {
  testing::CapturedReport run;
  Coefficients c;
  c(1) = 0.125;
  c(2) = -0.5;
  c(3) = 0.0;
  // Lies beyond M = 2, so the negative C(2) decides the scale. If this entry counted, it would win
  // the tie by its higher index and the scale would be 1.99994 instead of 2.
  c(4) = 0.5;
  c(5) = -0.125;
  CoefficientScaling scaling;
  ASSERT_TRUE(write_fixed_point_coefficients(run.writer, problem_of(kDifferentiator, 5),
                                             SymmetryCase{true, true, 2}, c, scaling));
  EXPECT_EQ(run.file_bytes(),
            std::string(kTitleFile) +
                "          THIS FILTER'S GAIN =   6.02 dB. COMPARED TO THE OUTPUT PLOT.\r\n"
                "\r\n"
                " C(   1) =   .25000000E+00   2000    C(   5) =  -.25000000E+00   E000\r\n"
                " C(   2) =  -.10000000E+01   8000    C(   4) =   .10000000E+01   7FFF\r\n"
                " C(   3) =  0.0             0000\r\n"
                "\r\n");
  EXPECT_EQ(scaling.scale, 2.0);
  EXPECT_EQ(c(1), 0.25);
  EXPECT_EQ(c(2), -1.0);
  EXPECT_EQ(c(3), 0.0);
  // Printed above as 1.0 but stored unscaled: the mirror half of the array is not written.
  EXPECT_EQ(c(4), 0.5);
  EXPECT_EQ(c(5), -0.125);
}

TEST(FixedPointListing, AntisymmetricEvenLengthHasNoZeroLine) {
  testing::CapturedReport run;
  Coefficients c;
  c(1) = -0.0625;
  // C(3) and C(4) are left at zero, yet the listing shows values for them, so the printed mirrors
  // come from negating C(2) and C(1).
  c(2) = 0.25;
  CoefficientScaling scaling;
  ASSERT_TRUE(write_fixed_point_coefficients(run.writer, problem_of(kHilbertTransformer, 4),
                                             SymmetryCase{true, false, 2}, c, scaling));
  // Scaled C(1) times 32768 is -8191.75, cut to -8191 or E001; its mirror times 32767 is just
  // above 8191.5 and rounds to 8192 or 2000. The two words of a pair need not be exact negatives
  // of each other.
  EXPECT_EQ(run.file_bytes(),
            std::string(kTitleFile) +
                "          THIS FILTER'S GAIN =  12.04 dB. COMPARED TO THE OUTPUT PLOT.\r\n"
                "\r\n"
                " C(   1) =  -.24999237E+00   E001    C(   4) =   .24999237E+00   2000\r\n"
                " C(   2) =   .99996948E+00   7FFE    C(   3) =  -.99996948E+00   8001\r\n");
}

TEST(FixedPointListing, AllZeroCoefficientsEndTheReportAfterTheScaleLine) {
  testing::CapturedReport run;
  Coefficients c;
  c(3) = 0.7;  // beyond M: not a coefficient of this listing
  CoefficientScaling scaling;
  // Preset to a value that cannot result here, to show that the gain is overwritten with 0.
  scaling.scale_gain_db = 99.0;
  // The false result goes with a report that stops at the scale line, without gain or coefficient
  // lines.
  EXPECT_FALSE(write_fixed_point_coefficients(run.writer, problem_of(kHilbertTransformer, 4),
                                              SymmetryCase{true, false, 2}, c, scaling));
  EXPECT_EQ(run.file_bytes(), std::string(kTitleFile) + "   SCALE =    .0000000E+00\r\n");
  run.writer.prepare_for_read();
  EXPECT_EQ(run.console_bytes(),
            "\r\n\r\n SCALED COEFFICIENTS IN DECIMAL AND IN FRACTIONAL TWO'S COMPLEMENT FORM.\r\n"
            "\r\n"
            "  SCALE =    .0000000E+00\r\n");
  EXPECT_EQ(scaling.scale, 0.0);
  EXPECT_EQ(scaling.scale_gain_db, 0.0);
  EXPECT_EQ(c(1), 0.0);
  EXPECT_EQ(c(3), 0.7);
}

}  // namespace
}  // namespace morvane
