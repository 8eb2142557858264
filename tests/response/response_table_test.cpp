/*
 * Checks the gain calculation and the printed response table on small hand-made problems. The gain
 * tests derive a symmetry case, fill the first half of the coefficients and compare the computed
 * gain with an independent sum over the taps, or with values known in closed form. The table tests
 * write into an in-memory report and look for exact bytes in its file, so column positions and
 * line ends count. Coefficients are indexed from 1 up to the term count, and the symmetry case
 * must be derived first because it supplies that count.
 */
#include "response/response_table.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>

#include "support/captured_report.hpp"

namespace morvane {
namespace {

// Only the kind, length, unit and rate are set. The bands are left alone, since these tests supply
// the coefficients themselves and run no design. A rate of 1 goes with normalised edges.
DesignProblem problem_of_length(FilterKind kind, int length) {
  DesignProblem p;
  p.kind = kind;
  p.length = length;
  p.edge_unit = kNormalisedEdges;
  p.sampling_rate = 1;
  return p;
}

// The gain of the full impulse response, tap by tap: tap n (from 0) of
// h(1..N) where the mirror half is h(N + 1 - j) = +-C(j), and the middle tap
// of an odd antisymmetric filter is zero.
double gain_from_all_taps(const DesignProblem& problem, const SymmetryCase& symmetry,
                          const Coefficients& c, double f) {
  const int n = problem.length;
  const int m = symmetry.term_count;
  std::complex<double> sum = 0.0;
  for (int tap = 1; tap <= n; ++tap) {
    double h = 0.0;
    // With 9 symmetric taps and 5 terms, tap 5 takes c(5) directly and tap 6 takes c(10 - 6) =
    // c(4). The middle tap is met once, here, so it is not doubled. With 9 antisymmetric taps and
    // 4 terms, tap 5 satisfies neither condition and keeps h = 0.
    if (tap <= m) {
      h = c(tap);
    } else if (n + 1 - tap <= m) {
      h = symmetry.antisymmetric ? -c(n + 1 - tap) : c(n + 1 - tap);
    }
    // Counting delays from zero fixes only the phase. A delay shared by all taps would leave the
    // magnitude, and so the gain, unchanged.
    const double angle = two_pi_single * f * (tap - 1);
    sum += h * std::complex<double>(std::cos(angle), -std::sin(angle));
  }
  return 20.0 * std::log10(std::abs(sum));
}

TEST(ResponseGain, AgreesWithTheTapByTapSumInEverySymmetryCase) {
  struct Case {
    FilterKind kind;
    int length;
  };
  for (const Case& k : {Case{1, 9}, Case{1, 10}, Case{3, 9}, Case{3, 10}, Case{2, 3}}) {
    const DesignProblem p = problem_of_length(k.kind, k.length);
    const SymmetryCase symmetry = derive_symmetry_case(p);
    Coefficients c;
    // The values follow no symmetry of their own, so a wrong index or sign in the mirror half
    // changes the sum instead of cancelling out.
    for (int j = 1; j <= symmetry.term_count; ++j) c(j) = 0.37 * std::sin(1.3 * j) + 0.05 * j;
    // Zero is left out because antisymmetric taps cancel there: both gains would be minus
    // infinity, and their difference is not a number, which no tolerance accepts. The last value
    // is the table's last point, just below one half.
    for (const double f : {0.005, 0.1234, 0.25, 0.4999999888241291}) {
      EXPECT_NEAR(response_gain_db(p, symmetry, c, 0.0, f), gain_from_all_taps(p, symmetry, c, f),
                  1e-9)
          << "kind " << k.kind << ", length " << k.length << ", f " << f;
    }
  }
}

TEST(ResponseGain, AMiddleCoefficientAloneGivesOneFlatGain) {
  // Odd symmetric length 9: C(5) is the middle tap and counts once.
  const DesignProblem p = problem_of_length(1, 9);
  const SymmetryCase symmetry = derive_symmetry_case(p);
  ASSERT_EQ(symmetry.term_count, 5);
  Coefficients c;
  // The negative sign checks that only the magnitude reaches the logarithm.
  c(5) = -0.25;
  // The scale gain is subtracted, so every point should read -12.0412 - 1.5 = -13.5412 dB.
  const double scale_gain_db = 1.5;
  for (int i = 1; i <= kResponsePoints; ++i) {
    // 20 log10(0.25) = -12.041199826559248
    EXPECT_NEAR(response_gain_db(p, symmetry, c, scale_gain_db, response_frequency(i)),
                -12.041199826559248 - 1.5, 1e-9)
        << "point " << i;
  }
}

TEST(ResponseGain, ExactCancellationIsMinusInfinity) {
  // Antisymmetric taps cancel at f = 0, for an even and an odd length.
  for (const int length : {10, 11}) {
    const DesignProblem p = problem_of_length(3, length);
    const SymmetryCase symmetry = derive_symmetry_case(p);
    Coefficients c;
    for (int j = 1; j <= symmetry.term_count; ++j) c(j) = 0.1 * j;
    // A finite scale gain of 6 dB must leave the infinity as it is. The sign is tested too,
    // because isinf alone would also accept plus infinity.
    const double gain = response_gain_db(p, symmetry, c, 6.0, 0.0);
    EXPECT_TRUE(std::isinf(gain) && gain < 0.0) << gain;
  }
}

TEST(ResponseTable, PointsAreSinglePrecisionStepsFromZero) {
  EXPECT_EQ(response_frequency(1), 0.0);
  EXPECT_EQ(response_frequency(2), 0.004999999888241291);
  // The step is rounded to single precision, but the product is kept in double. Rounding the
  // product to single as well would give 0.5 instead of 0.4999999888241291, and the exact
  // comparison would fail.
  EXPECT_EQ(response_frequency(101), 100.0 * 0.004999999888241291);
}

TEST(ResponseTable, TheScaleOfTheCoefficientsDoesNotShowInTheTable) {
  const DesignProblem p = problem_of_length(1, 12);
  const SymmetryCase symmetry = derive_symmetry_case(p);
  Coefficients c;
  for (int j = 1; j <= symmetry.term_count; ++j) c(j) = 0.02 * j * j - 0.1;
  std::string tables[2];
  // One factor lies above 1 and one below, so the gain to be taken out is about +4.73 dB in the
  // first run and -27.56 dB in the second.
  const double scales[2] = {1.7234, 0.0419};
  for (int k = 0; k < 2; ++k) {
    Coefficients scaled = c;
    for (int j = 1; j <= symmetry.term_count; ++j) scaled(j) = c(j) * scales[k];
    testing::CapturedReport run;
    write_response_table(run.writer, p, symmetry, scaled, 20.0 * std::log10(scales[k]));
    tables[k] = run.file_bytes();
  }
  EXPECT_EQ(tables[0], tables[1]);
  // Two empty reports would also compare equal, so this makes sure that rows were really written.
  EXPECT_NE(tables[0].find("                          .250"), std::string::npos);
}

TEST(ResponseTable, AZeroMagnitudeIsPrintedAsAsterisksAndKeptAsMinusInfinity) {
  const DesignProblem p = problem_of_length(2, 6);
  const SymmetryCase symmetry = derive_symmetry_case(p);
  Coefficients c;
  c(1) = 0.1;
  c(2) = -0.3;
  c(3) = 0.9;
  testing::CapturedReport run;
  const FrequencyResponse response = write_response_table(run.writer, p, symmetry, c, 0.0);
  EXPECT_EQ(response.gain_db(1), -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isfinite(response.gain_db(2)));
  // The pattern runs from the end of one line into the start of the next row, which proves that
  // nothing follows the asterisks.
  EXPECT_NE(run.file_bytes().find("\r\n                          .000          ***************\r\n"
                                  "                          .005"),
            std::string::npos);
}

TEST(ResponseTable, HzRowsLeadWithTheFrequencyInHz) {
  DesignProblem p = problem_of_length(1, 5);
  p.edge_unit = kEdgesInHz;
  p.sampling_rate = 44100;
  const SymmetryCase symmetry = derive_symmetry_case(p);
  Coefficients c;
  // The middle tap of length 5 alone, with value 1, gives 20 log10(1) = 0 dB in every row, so only
  // the frequency columns vary.
  c(3) = 1.0;
  testing::CapturedReport run;
  write_response_table(run.writer, p, symmetry, c, 0.0);
  const std::string file = run.file_bytes();
  // The second row is one step of 0.005 times 44100, which is 220.5 Hz.
  EXPECT_NE(file.find("\r\n  FREQUENCY (Hz)             NORMALIZED           FILTER GAIN\r\n"
                      "                            SAMPLE RATE              (dB)\r\n\r\n"
                      "         .0                    .000                    .0000\r\n"
                      "      220.5                    .005                    .0000\r\n"),
            std::string::npos);
  // 0.4999999888241291 * 44100 = 22049.9995...
  EXPECT_NE(file.find("\r\n    22050.0                    .500                    .0000\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace morvane
