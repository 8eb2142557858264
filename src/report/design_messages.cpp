/*
 * Reports a design that failed or was declined, with fixed texts sent to both the console and the
 * output file. A convergence failure has a function of its own, while the reasons for a refusal
 * share one switch that picks the text.
 */
#include "report/design_messages.hpp"

#include "text/field_list.hpp"

namespace morvane {
namespace {

using text::FieldList;

constexpr FieldList kConvergenceFailure =
    R"~(/, " *******FAILURE TO CONVERGE********", /, " PROBABLE CAUSE IS MACHINE ROUNDING ERROR", /, " THE IMPULSE RESPONSE MAY BE CORRECT", /, " CHECK WITH A FREQUENCY RESPONSE")~";

// The I2 field takes the band number, so this is the one refusal text that must be written with a
// value.
constexpr FieldList kZeroWeight =
    R"~(/, " ***  THIS PROBLEM CANNOT BE DESIGNED  ***", /, " BAND # ", I2, " HAS A RIPPLE CONSTANT OF ZERO", /)~";
constexpr FieldList kBandOneEndsAtZero =
    R"~(/, " ***  THIS PROBLEM CANNOT BE DESIGNED  ***", /, " BAND #  1 ENDS AT ZERO FREQUENCY, WHERE THE RESPONSE MUST BE ZERO", /)~";
constexpr FieldList kTooFewGridPoints =
    R"~(/, " ***  THIS PROBLEM CANNOT BE DESIGNED  ***", /, " THE BANDS HOLD TOO FEW GRID POINTS FOR THIS FILTER LENGTH", /)~";
constexpr FieldList kBreakdown =
    R"~(/, " ***  THIS PROBLEM CANNOT BE DESIGNED  ***", /, " THE EXCHANGE BROKE DOWN: COINCIDING FREQUENCIES OR OVERFLOW", /)~";

}  // namespace

void write_convergence_failure(text::ReportWriter& writer) {
  writer.write_both(kConvergenceFailure);
}

void write_refusal(text::ReportWriter& writer, Refusal refusal, int band) {
  // There is no default case, so a reason without a case of its own writes nothing.
  switch (refusal) {
    case Refusal::none:
      break;
    case Refusal::zero_weight:
      writer.write_both(kZeroWeight, {band});
      break;
    case Refusal::band_one_ends_at_zero:
      writer.write_both(kBandOneEndsAtZero);
      break;
    case Refusal::too_few_grid_points:
      writer.write_both(kTooFewGridPoints);
      break;
    case Refusal::breakdown:
      writer.write_both(kBreakdown);
      break;
  }
}

}  // namespace morvane
