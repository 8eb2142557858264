// Five complete designs whose printed impulse responses are known: every
// coefficient, printed with 8 significant digits, must come out as listed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/design.hpp"
#include "problem_builder.hpp"

namespace morvane {
namespace {

using testing::make_problem;

// A coefficient as the report prints it in an E15.8 field, without the
// padding: the value is first expanded to 16 significant digits, and those
// are rounded to 8, halves away from zero.
std::string exponent_form(double value) {
  // Zero needs its own answer: the general path would add 1 to its exponent and give E+01.
  if (value == 0.0) return ".00000000E+00";
  char expansion[32];
  std::snprintf(expansion, sizeof expansion, "%.15e", std::fabs(value));  // d.ddd...de+XX
  // In 1.230000000000000e-03, character 0 is the first digit, 1 the point, 2 to 16 the fifteen
  // decimals, 17 the letter e, and the signed exponent starts at 18. This keeps the 16 digits
  // without the point.
  std::string digits = std::string(1, expansion[0]) + std::string(expansion + 2, 15);
  // Moving the point before the first digit raises the exponent by one: 1.23e-03 becomes .123E-02.
  int exponent = std::atoi(expansion + 18) + 1;  // for the form .D x 10^e

  std::string kept = digits.substr(0, 8);
  // The ninth digit alone decides, because a half rounds up whatever follows it.
  if (digits[8] >= '5') {
    // The carry runs back through trailing nines. For 0.999999999 the kept digits are 99999999 and
    // the ninth is 9, so all eight turn to 0 and i ends at -1; the result is then .10000000 with
    // the exponent raised from 0 to 1.
    int i = 7;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
      kept[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      kept[static_cast<std::size_t>(i)] += 1;
    } else {
      kept = "10000000";
      exponent += 1;
    }
  }
  char tail[16];
  // The sign is written separately from the magnitude so that it also appears for zero and
  // positive exponents: 0 gives E+00, -2 gives E-02.
  std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return std::string(value < 0.0 ? "-" : "") + "." + kept + tail;
}

TEST(EngineReferenceRuns, ExponentFormRoundsLikeTheReport) {
  EXPECT_EQ(exponent_form(1.0), ".10000000E+01");
  EXPECT_EQ(exponent_form(-0.00123), "-.12300000E-02");
  EXPECT_EQ(exponent_form(123.456), ".12345600E+03");
  EXPECT_EQ(exponent_form(0.999999999), ".10000000E+01");
  EXPECT_EQ(exponent_form(0.0), ".00000000E+00");
  // 0.123456785 is stored just below the half; its 16-digit expansion
  // 0.1234567850000000 rounds up.
  EXPECT_EQ(exponent_form(0.123456785), ".12345679E+00");
}

struct ReferenceRun {
  const char* name;
  DesignProblem problem;
  std::vector<const char*> coefficients;  // C(1) .. C(M) as printed
  double deviation_shown;                 // band 1's deviation with 3 decimals
  // The differentiator and Hilbert runs hold 0.0 here, which is not compared.
  double deviation_db_shown;              // kind 1: in dB with 3 decimals
};

DesignProblem lowpass_in_hz() {
  // Entered in Hz at 8000 Hz: each edge is divided by the rate.
  DesignProblem problem = make_problem(
      kMultibandFilter, 33,
      {{0.0 / 8000.0, 1000.0 / 8000.0, 1.0, 1.0}, {1500.0 / 8000.0, 4000.0 / 8000.0, 0.0, 1.0}});
  // Set after make_problem, which fills in normalised edges and a rate of 1. The edges passed
  // above are already fractions of the rate (0.125, 0.1875 and 0.5 for the nonzero ones) and must
  // not be divided again.
  problem.edge_unit = kEdgesInHz;
  problem.sampling_rate = 8000;
  return problem;
}

std::vector<ReferenceRun> reference_runs() {
  return {
      {"lowpass24",
       make_problem(kMultibandFilter, 24, {{0.0, 0.08, 1.0, 1.0}, {0.16, 0.5, 0.0, 1.0}}),
       {".33740806E-02", ".14938295E-01", ".10569361E-01", ".25415088E-02", "-.15929988E-01",
        "-.34085340E-01", "-.38112176E-01", "-.14629173E-01", ".40089535E-01", ".11540712E+00",
        ".18850751E+00", ".23354606E+00"},
       0.012,
       -38.108},
      {"lowpass33_hz8000",
       lowpass_in_hz(),
       {"-.20484566E-02", ".77279624E-02", ".79144052E-02", ".21590541E-02", "-.88651667E-02",
        "-.15423406E-01", "-.74979039E-02", ".13144092E-01", ".29210526E-01", ".20070284E-01",
        "-.17018760E-01", "-.55491268E-01", "-.52293764E-01", ".19735914E-01", ".14429070E+00",
        ".26350735E+00", ".31261680E+00"},
       0.011,
       -39.283},
      {"differentiator20",
       make_problem(kDifferentiator, 20, {{0.0, 0.3, 1.0, 1.0}, {0.35, 0.5, 0.0, 1.0}}),
       {".50443052E-03", "-.97394169E-02", ".17781603E-01", "-.10518057E-01", "-.68802404E-02",
        ".21902720E-01", "-.13907921E-01", "-.24695006E-01", ".70091445E-01", ".66465959E-01"},
       0.048,
       0.0},
      {"hilbert20",
       make_problem(kHilbertTransformer, 20, {{0.05, 0.2, 1.0, 1.0}, {0.3, 0.45, 1.0, 1.0}}),
       {".24502517E-01", ".11036283E-01", ".20016308E-01", ".16983397E-01", ".59240608E-01",
        ".51229480E-01", ".80099765E-01", ".99209132E-01", ".22891245E+00", ".63129701E+00"},
       0.017,
       0.0},
      {"menu_reprompts",
       make_problem(kMultibandFilter, 31,
                    {{0.0, 0.1, 1.0, 1.0},
                     {0.15, 0.2, 0.0, 1.0},
                     {0.25, 0.3, 1.0, 1.0},
                     {0.35, 0.5, 0.0, 1.0}}),
       {"-.14354242E-01", "-.25851877E-01", ".13083758E-01", ".45992180E-02", ".31164366E-02",
        ".20875942E-01", ".21433084E-02", ".91251927E-02", ".26261756E-01", "-.99087782E-01",
        "-.12356642E+00", ".12007215E+00", ".15344265E+00", "-.20936272E-01", ".18987276E+00",
        ".44958736E+00"},
       0.033,
       -29.677},
  };
}

TEST(EngineReferenceRuns, EveryPrintedCoefficientMatches) {
  for (const ReferenceRun& run : reference_runs()) {
    const DesignOutcome outcome = design_filter(run.problem);
    ASSERT_EQ(outcome.refusal, Refusal::none) << run.name;
    EXPECT_EQ(outcome.exchange.ending, ExchangeEnding::converged) << run.name;
    // The loop below runs over the listed values, so a differing term count has to end the test
    // first. Lengths 24, 33, 20 and 31 list 12, 17, 10 and 16 coefficients.
    ASSERT_EQ(static_cast<std::size_t>(outcome.symmetry.term_count), run.coefficients.size())
        << run.name;
    for (std::size_t j = 0; j < run.coefficients.size(); ++j) {
      // The comparison is of text, so a difference beyond the eighth digit matters only where it
      // tips the rounding.
      EXPECT_EQ(exponent_form(outcome.c(static_cast<int>(j) + 1)), run.coefficients[j])
          << run.name << " C(" << j + 1 << ")";
    }
  }
}

TEST(EngineReferenceRuns, DeviationMatchesTheBandReport) {
  for (const ReferenceRun& run : reference_runs()) {
    const DesignOutcome outcome = design_filter(run.problem);
    // The divisor is the weight of band 1, which is 1 in each of these runs; a run with another
    // first weight would need that weight here.
    const float band_deviation = static_cast<float>(outcome.exchange.deviation / 1.0);
    // Half a unit of the third decimal, the most that rounding can move the shown value: 0.01243
    // is listed as 0.012.
    EXPECT_NEAR(band_deviation, run.deviation_shown, 0.0005) << run.name;
    if (run.problem.kind == kMultibandFilter) {
      // For the 24-tap lowpass, 20 log10(0.01243) is about -38.11, listed as -38.108.
      const float db = 20.0f * std::log10(band_deviation);
      EXPECT_NEAR(db, run.deviation_db_shown, 0.0005) << run.name;
    }
  }
}

}  // namespace
}  // namespace morvane
