/*
 * Prints the unscaled impulse response and a table of the deviation reached in each band.
 * write_impulse_response first fills the mirror half of the coefficients, then lists them in pairs
 * under a title chosen by the filter kind. write_band_table gets its figures from band_deviations
 * and turns the stored edges back into the unit of entry. Both work from the DesignProblem filled
 * by the entry dialogue.
 */
#include "report/impulse_report.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "text/field_list.hpp"

namespace morvane {
namespace {

using text::FieldList;

constexpr FieldList kTitle =
    R"~(70("*"), /, /, 25X, "FINITE IMPULSE RESPONSE (FIR)", /, 25X, "LINEAR PHASE DIGITAL FILTER ", /, 25X, " REMEZ EXCHANGE ALGORITHM", /)~";
constexpr FieldList kBandpassLine = R"~(5X, "BANDPASS FILTER", /)~";
constexpr FieldList kDifferentiatorLine = R"~(5X, "DIFFERENTIATOR", /)~";
constexpr FieldList kHilbertLine = R"~(5X, "HILBERT TRANSFORMER", /)~";
constexpr FieldList kLengthLine = R"~(27X, "FILTER LENGTH = ", I3, /)~";
constexpr FieldList kHeading = R"~(/, 25X, "***** IMPULSE RESPONSE *****")~";
constexpr FieldList kUnscaledNote =
    R"~(/, " THESE ARE UNSCALED RESULTS WHICH ARE NOT", " OPTIMIZED FOR FIXED POINT ARITHMETIC.", /)~";
constexpr FieldList kSymmetricPair = R"~(20X, "C(", I4, ") = ", E15.8, " = C(", I4, ")")~";
constexpr FieldList kAntisymmetricPair = R"~(20X, "C(", I4, ") = ", E15.8, " = -C(", I4, ")")~";
constexpr FieldList kMiddleZero = R"~(20X, "C(", I4, ") =  0.0")~";

constexpr FieldList kBandNumber = R"~(/, /, 2X, "BAND", I3, 8X)~";
constexpr FieldList kPassband = R"~(2X, "PASSBAND")~";
constexpr FieldList kStopband = R"~(2X, "STOPBAND")~";
constexpr FieldList kLowerEdge = R"~(2X, "THE LOWER BAND EDGE IS ", 13X, F15.3)~";
constexpr FieldList kUpperEdge = R"~(2X, "THE UPPER BAND EDGE IS ", 13X, F15.3)~";
constexpr FieldList kSlope = R"~(2X, "THE DESIRED SLOPE IS ", 2X, F15.3)~";
constexpr FieldList kWeighting = R"~(2X, "THE RELATIVE RIPPLE WEIGHTING IS", 4X, F15.3)~";
constexpr FieldList kDeviation = R"~(2X, "THE IN-BAND GAIN DEVIATION IS", 7X, F15.3)~";
constexpr FieldList kDeviationDb = R"~(2X, "THE IN-BAND GAIN DEVIATION IN DB IS ", F15.3)~";

// A double in single precision. Beyond the range of float the result is the
// infinity of its sign, as the hardware conversion gives, without relying on
// a conversion the language leaves undefined.
float to_single(double value) {
  constexpr double largest = std::numeric_limits<float>::max();
  if (value > largest) return std::numeric_limits<float>::infinity();
  // NaN fails both comparisons and reaches the cast, which keeps it NaN.
  if (value < -largest) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

// Keeps the band loops inside the tables, whose index check would otherwise stop the program. The
// limit of 10 bands also covers the edges, since 2 * 10 is kEdgeCapacity.
int band_limit(const DesignProblem& problem) {
  return std::clamp(problem.band_count, 0, kBandCapacity);
}

}  // namespace

void complete_mirror_half(const DesignProblem& problem, const SymmetryCase& symmetry,
                          Coefficients& c) {
  const int n = problem.length;
  for (int j = 1; j <= symmetry.term_count; ++j) {
    // With 7 coefficients and 3 antisymmetric terms this sets C(7), C(6) and C(5) and leaves the
    // middle C(4) untouched. With 4 symmetric terms, j = 4 maps C(4) onto itself.
    c(n + 1 - j) = symmetry.antisymmetric ? -c(j) : c(j);
  }
}

void write_impulse_response(text::ReportWriter& writer, const DesignProblem& problem,
                            const SymmetryCase& symmetry, Coefficients& c) {
  // Must run before write_fixed_point_coefficients scales C(1..M) in place; afterwards the mirror
  // half would receive scaled values.
  complete_mirror_half(problem, symmetry, c);
  writer.write_both(kTitle);
  switch (problem.kind) {
    case kMultibandFilter:
      writer.write_both(kBandpassLine);
      break;
    case kDifferentiator:
      writer.write_both(kDifferentiatorLine);
      break;
    case kHilbertTransformer:
      writer.write_both(kHilbertLine);
      break;
    // The kind is a plain integer, so a value outside the three kinds is possible; it gets no type
    // line.
    default:
      break;
  }
  writer.write_console(kLengthLine, {problem.length});
  writer.write_both(kHeading);
  writer.write_file(kUnscaledNote);

  const int n = problem.length;
  const int m = symmetry.term_count;
  // The two formats take the same three values and differ only in the printed minus sign, so one
  // loop serves both symmetries.
  const FieldList& pair = symmetry.antisymmetric ? kAntisymmetricPair : kSymmetricPair;
  for (int j = 1; j <= m; ++j) writer.write_both(pair, {j, c(j), n + 1 - j});
  // The middle term is printed as fixed text and C(M + 1) is not read, because the mirror step
  // does not set it.
  if (symmetry.antisymmetric && symmetry.odd_length) writer.write_both(kMiddleZero, {m + 1});
}

BandDeviations band_deviations(const DesignProblem& problem, double deviation) {
  BandDeviations result;
  // For example, a deviation of 0.02 with weight 10 gives 0.002, which is about -53.98 dB.
  for (int j = 1; j <= band_limit(problem); ++j) {
    const double weight = problem.weight(j);
    // The engine refuses a zero weight; should one come through all the same,
    // its band deviation is left undefined rather than divided out.
    const float band =
        weight == 0.0 ? std::numeric_limits<float>::quiet_NaN() : to_single(deviation / weight);
    // Stored as a float so that the logarithm below is also taken in single precision, from the
    // same figure that is printed.
    result.deviation(j) = band;
    // log10 of zero is -inf and of a negative value NaN: both print as
    // asterisks.
    if (problem.kind == kMultibandFilter) result.deviation_db(j) = std::log10(band) * 20.0f;
  }
  return result;
}

void write_band_table(text::ReportWriter& writer, const DesignProblem& problem, double deviation) {
  const BandDeviations bands = band_deviations(problem, deviation);
  // The rate is 1 for edges entered normalised, so the products below leave them as they are; at
  // 8000, a stored 0.125 prints as 1000.000.
  const double rate = problem.sampling_rate;
  for (int j = 1; j <= band_limit(problem); ++j) {
    writer.write_both(kBandNumber, {j});
    writer.write_both(problem.desired(j) == 1.0 ? kPassband : kStopband);
    // Band j owns edges 2j - 1 and 2j, so band 2 reads edges 3 and 4.
    writer.write_both(kLowerEdge, {problem.edges(2 * j - 1) * rate});
    writer.write_both(kUpperEdge, {problem.edges(2 * j) * rate});
    if (problem.kind == kDifferentiator) writer.write_both(kSlope, {problem.desired(j)});
    if (problem.kind != kDifferentiator) writer.write_both(kWeighting, {problem.weight(j)});
    writer.write_both(kDeviation, {bands.deviation(j)});
    // Only a multiband filter has its dB figure computed; for the other kinds the table still
    // holds 0, which would read as a real result.
    if (problem.kind == kMultibandFilter) writer.write_both(kDeviationDb, {bands.deviation_db(j)});
  }
}

}  // namespace morvane
