/*
 * Scales the first half of the impulse response for 16-bit fractional arithmetic and lists it in
 * decimal and hexadecimal. write_fixed_point_coefficients drives the rest: it derives the scale
 * from the unscaled values, applies it in place, then turns each scaled value into a word and its
 * four digits.
 */
#include "report/fixed_point.hpp"

#include <array>
#include <cmath>
#include <string_view>

#include "text/field_list.hpp"

namespace morvane {
namespace {

using text::FieldList;

// 32767/32768, the largest positive fraction of a 16-bit word.
constexpr double kLargestFraction = 0.999969482421875;

constexpr FieldList kSectionTitle =
    R"~(/, /, 2X, "SCALED COEFFICIENTS IN DECIMAL ", "AND IN FRACTIONAL ", "TWO'S", " COMPLEMENT FORM.", /)~";
constexpr FieldList kGainLine =
    R"~(10X, "THIS FILTER", "'S", " GAIN = ", F6.2, " dB.", " COMPARED TO THE OUTPUT PLOT.", /)~";
constexpr FieldList kScaleLine = R"~("   SCALE = ", E15.7)~";
// 4A1 takes four one-character values, which is why each word is passed as four separate cells.
constexpr FieldList kSymmetricEntry =
    R"~(10X, "C(", I4, ") =  ", E15.8, " = C(", I4, ")", 8X, 4A1)~";
constexpr FieldList kAntisymmetricEntries =
    R"~(1X, "C(", I4, ") = ", E15.8, 3X, 4A1, 4X, "C(", I4, ") = ", E15.8, 3X, 4A1)~";
constexpr FieldList kMiddleZero = R"~(1X, "C(", I4, ") =  0.0             0000", /)~";

// The four characters of a word as the one-character cells of 4A1.
struct HexCells {
  explicit HexCells(double scaled) : digits(hex_form(fixed_point_word(scaled))) {}
  // The returned view points into digits, so the object must outlive the write call that uses it;
  // the callers keep it in a named local.
  std::string_view cell(std::size_t i) const { return std::string_view(digits).substr(i, 1); }
  std::string digits;
};

}  // namespace

CoefficientScaling coefficient_scaling(const SymmetryCase& symmetry, const Coefficients& c) {
  CoefficientScaling scaling;
  for (int j = 1; j <= symmetry.term_count; ++j) {
    if (std::abs(c(j)) >= scaling.largest_magnitude) {
      scaling.largest_magnitude = std::abs(c(j));
      scaling.largest_value = c(j);
    }
  }
  // Every coefficient zero: there is nothing to scale by.
  if (scaling.largest_magnitude == 0.0) return scaling;
  // The sign matters because a two's complement word reaches -1 but not +1. A largest value of
  // -0.5 gives the scale 2 and becomes exactly -1.
  scaling.scale = scaling.largest_value < 0.0 ? 1.0 / scaling.largest_magnitude
                                              : kLargestFraction / scaling.largest_magnitude;
  // An infinite magnitude gives a scale of 0, whose logarithm is not finite, so the gain then
  // stays 0.
  if (scaling.scale != 0.0) scaling.scale_gain_db = 20.0 * std::log10(scaling.scale);
  return scaling;
}

void scale_coefficients(const SymmetryCase& symmetry, const CoefficientScaling& scaling,
                        Coefficients& c) {
  for (int j = 1; j <= symmetry.term_count; ++j) c(j) = c(j) * scaling.scale;
}

std::uint16_t fixed_point_word(double scaled) {
  // The comparisons keep every conversion to an integer within range; NaN
  // fails both tests and gets the word 0.
  if (scaled >= 0.0) {
    // For 0.5 this is 16383.5 + 0.5 = 16384, the word 4000.
    const double q = std::trunc(scaled * 32767.0 + 0.5);
    return static_cast<std::uint16_t>(q < 32767.0 ? q : 32767.0);
  }
  if (scaled < 0.0) {
    const double q = std::trunc(scaled * 32768.0);
    if (!(q <= -1.0)) return 0;  // between -1/32768 and 0: no negative word fits
    // Adding 65536 forms the two's complement: -0.5 gives -16384, then 49152, the word C000. A q
    // of 0 had to leave earlier, as 65536 does not fit 16 bits.
    return static_cast<std::uint16_t>(65536.0 + (q > -32768.0 ? q : -32768.0));
  }
  return 0;
}

std::string hex_form(std::uint16_t word) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string text(4, '0');
  // The lowest four bits come off first, so the text is filled from its right end.
  for (int i = 3; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = kDigits[word & 0xFu];
    word = static_cast<std::uint16_t>(word >> 4);
  }
  return text;
}

bool write_fixed_point_coefficients(text::ReportWriter& writer, const DesignProblem& problem,
                                    const SymmetryCase& symmetry, Coefficients& c,
                                    CoefficientScaling& scaling) {
  scaling = coefficient_scaling(symmetry, c);
  writer.write_both(kSectionTitle);
  // Returns before anything is scaled, so C is unchanged when there is no usable scale.
  if (scaling.scale == 0.0) {
    writer.write_both(kScaleLine, {scaling.scale});
    return false;
  }
  writer.write_both(kGainLine, {scaling.scale_gain_db});

  const int n = problem.length;
  const int m = symmetry.term_count;
  scale_coefficients(symmetry, scaling, c);

  for (int j = 1; j <= m; ++j) {
    const int k = n + 1 - j;
    const HexCells word(c(j));
    if (!symmetry.antisymmetric) {
      writer.write_both(kSymmetricEntry,
                        {j, c(j), k, word.cell(0), word.cell(1), word.cell(2), word.cell(3)});
    } else {
      // The mirror value is derived from the scaled C(j), because C(k) itself still holds the
      // unscaled one. It needs its own word: -1 is 8000, but its mirror +1 saturates at 7FFF.
      const double mirror = -c(j);
      const HexCells mirror_word(mirror);
      writer.write_both(
          kAntisymmetricEntries,
          {j, c(j), word.cell(0), word.cell(1), word.cell(2), word.cell(3), k, mirror,
           mirror_word.cell(0), mirror_word.cell(1), mirror_word.cell(2), mirror_word.cell(3)});
    }
  }
  if (symmetry.antisymmetric && symmetry.odd_length) writer.write_both(kMiddleZero, {m + 1});
  return true;
}

}  // namespace morvane
