/*
 * Evaluates the gain of a symmetric or antisymmetric filter at evenly spaced frequencies and
 * prints the values as a table. write_response_table takes each point's frequency from
 * response_frequency, passes it to response_gain_db, stores both numbers and prints the row from
 * them. The stored response is returned, so a caller can use the same values that were printed.
 */
#include "response/response_table.hpp"

#include <cmath>

#include "engine/constants.hpp"

namespace morvane {
namespace {

constexpr text::FieldList kTitle =
    R"~(/, /, 15X, "FREQUENCY RESPONSE AND PLOT OF THE ", "UNSCALED FILTER")~";
constexpr text::FieldList kNormalisedHeadings =
    R"~(/, /, 24X, "NORMALIZED", 12X, "FILTER GAIN", /, 24X, "SAMPLE RATE", 14X, "(dB)", /)~";
constexpr text::FieldList kHzHeadings =
    R"~(/, /, 2X, "FREQUENCY (Hz)", 13X, "NORMALIZED", 11X, "FILTER GAIN", /, 28X, "SAMPLE RATE", 14X, "(dB)", /)~";
constexpr text::FieldList kNormalisedRow = R"~(25X, F5.3, 10X, F15.4)~";
constexpr text::FieldList kHzRow = R"~(1X, F10.1, 19X, F5.3, 10X, F15.4)~";

}  // namespace

// Multiplying, rather than adding up steps, keeps rounding errors from piling up. Point 1 is 0 and
// point 101 is about 0.49999999, just below one half.
double response_frequency(int point) { return static_cast<double>(point - 1) * response_step; }

double response_gain_db(const DesignProblem& problem, const SymmetryCase& symmetry,
                        const Coefficients& scaled_c, double scale_gain_db, double f) {
  // Tap J - 1 carries C(J) and tap N - J its mirror image s * C(J).
  const double s = symmetry.antisymmetric ? -1.0 : 1.0;
  const int n = problem.length;
  const int m = symmetry.term_count;
  double real_sum = 0.0;
  double imaginary_sum = 0.0;
  for (int j = 1; j <= m; ++j) {
    const double near_angle = two_pi_single * f * static_cast<double>(j - 1);
    const double far_angle = two_pi_single * f * static_cast<double>(n - j);
    real_sum += scaled_c(j) * (std::cos(near_angle) + s * std::cos(far_angle));
    imaginary_sum += scaled_c(j) * (std::sin(near_angle) + s * std::sin(far_angle));
  }
  // With length 5 and 3 terms, j = 3 puts both angles at tap 2, so one share is taken off again.
  // With length 4 and 2 terms the pairs are 0, 3 and 1, 2, and no tap is met twice.
  if (symmetry.odd_length && !symmetry.antisymmetric) {
    // Both positions of C(M) are the middle tap, which the sums took twice.
    const double middle_angle = two_pi_single * f * static_cast<double>(m - 1);
    real_sum -= scaled_c(m) * std::cos(middle_angle);
    imaginary_sum -= scaled_c(m) * std::sin(middle_angle);
  }
  const double magnitude = std::sqrt(real_sum * real_sum + imaginary_sum * imaginary_sum);
  // Scaling multiplies the taps, so in dB it comes off as a difference: taps doubled by it would
  // have gained about 6.02 dB.
  return 20.0 * std::log10(magnitude) - scale_gain_db;
}

FrequencyResponse write_response_table(text::ReportWriter& writer, const DesignProblem& problem,
                                       const SymmetryCase& symmetry, const Coefficients& scaled_c,
                                       double scale_gain_db) {
  const bool in_hz = problem.edge_unit == kEdgesInHz;
  writer.write_both(kTitle);
  writer.write_both(in_hz ? kHzHeadings : kNormalisedHeadings);
  FrequencyResponse response;
  for (int i = 1; i <= kResponsePoints; ++i) {
    const double f = response_frequency(i);
    response.frequency(i) = f;
    response.gain_db(i) = response_gain_db(problem, symmetry, scaled_c, scale_gain_db, f);
    if (in_hz) {
      // At a sampling rate of 8000, point 2 gives 39.999999, which the row's single decimal prints
      // as 40.0.
      const double hz = f * static_cast<double>(problem.sampling_rate);
      writer.write_both(kHzRow, {hz, f, response.gain_db(i)});
    } else {
      writer.write_both(kNormalisedRow, {f, response.gain_db(i)});
    }
  }
  return response;
}

}  // namespace morvane
