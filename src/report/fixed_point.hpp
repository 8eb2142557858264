#pragma once

#include <cstdint>
#include <string>

#include "engine/dense_grid.hpp"
#include "engine/impulse_response.hpp"
#include "entry/design_problem.hpp"
#include "text/report_writer.hpp"

namespace morvane {

// The common factor that brings the largest of C(1..M) to the edge of the
// 16-bit fractional range, and the gain it adds to the filter.
struct CoefficientScaling {
  double largest_magnitude = 0.0;  // the largest abs(C(j)), before scaling
  double largest_value = 0.0;      // its signed value; on a tie the highest j decides
  double scale = 0.0;              // 0 when every coefficient is zero
  double scale_gain_db = 0.0;      // 20 log10(scale); left at 0 when the scale is 0
};

// The largest coefficient of C(1..M), the scale that maps it to 32767/32768
// (positive) or -1 (negative), and the scale's gain in dB.
CoefficientScaling coefficient_scaling(const SymmetryCase& symmetry, const Coefficients& c);

// Multiplies C(1..M) in place by the scale; the mirror half is left alone.
void scale_coefficients(const SymmetryCase& symmetry, const CoefficientScaling& scaling,
                        Coefficients& c);

// The 16-bit two's complement word of a scaled coefficient: x * 32767
// rounded (halves up) for x >= 0, x * 32768 truncated toward zero for x < 0.
// A negative value that truncates to 0 gets the word 0; values outside -1..1
// saturate at 8000 and 7FFF, and NaN gives 0.
std::uint16_t fixed_point_word(double scaled);

// Four upper-case hexadecimal digits, most significant first.
std::string hex_form(std::uint16_t word);

// Scales C(1..M) in place and lists them in decimal and as words; the mirror
// half keeps its unscaled values. False when the report of this problem ends
// here (every coefficient zero, so there is no scale).
bool write_fixed_point_coefficients(text::ReportWriter& writer, const DesignProblem& problem,
                                    const SymmetryCase& symmetry, Coefficients& c,
                                    CoefficientScaling& scaling);

}  // namespace morvane
