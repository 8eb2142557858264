// An independent check of the designs: the weighted error of the final
// cosine series, evaluated directly on the grid, must be equiripple with the
// reported deviation and alternate at M + 1 or more points (the alternation
// theorem of minimax approximation).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/constants.hpp"
#include "engine/design.hpp"
#include "problem_builder.hpp"

namespace morvane {
namespace {

using testing::make_problem;

// The final coefficients reproduce the last interpolant only as closely as
// the inverse transform allows: its angle step is formed from the
// single-precision 2 pi, so the series it yields is off by up to a few parts
// in 1e5 of the ripple in these designs (more for long filters with a small
// ripple); the end searches also let an excess of 1e-5 pass.
constexpr double kRelativeTolerance = 1e-4;

struct Design {
  const char* name;
  DesignProblem problem;
};

// The band that frequency f of the grid belongs to: bands are listed in order
// and, in these designs, separated by transition gaps.
int band_of(const DesignProblem& problem, double f) {
  for (int b = 1; b < problem.band_count; ++b) {
    // Only upper edges are compared, so a point inside a gap would count to the band above it, and
    // what no earlier band claims goes to the last one. With edges 0, 0.08, 0.16 and 0.5, f = 0.08
    // gives band 1 and f = 0.16 gives band 2.
    if (f <= problem.edges(2 * b)) return b;
  }
  return problem.band_count;
}

// The error curve reduced to what the test needs: its largest magnitude, and the number of sign
// runs among the points that reach the ripple.
struct ErrorProfile {
  double largest = 0.0;
  int alternations = 0;
};

// Rebuilds the error from the final coefficients, the grid frequencies and the problem; the
// engine's deviation serves only as a threshold. The first pass fills the error of each grid point
// and the maximum. The second walks the points by index and counts changes of sign, so it relies
// on the grid being in ascending order.
ErrorProfile profile_of(const DesignProblem& problem, const DesignOutcome& outcome) {
  const SymmetryCase& symmetry = outcome.symmetry;
  const int m = symmetry.term_count;
  const DenseGrid& grid = outcome.grid;
  const double deviation = outcome.exchange.deviation;

  std::vector<double> error(static_cast<std::size_t>(grid.point_count + 1), 0.0);
  ErrorProfile profile;
  for (int l = 1; l <= grid.point_count; ++l) {
    const double f = grid.frequency(l);
    const double theta = two_pi_single * f;
    double series = 0.0;
    for (int k = 1; k <= m; ++k) {
      series += outcome.exchange.cosine_coefficients(k) * std::cos((k - 1) * theta);
    }
    // The factor that the symmetry of the taps imposes on the series; it stays 1 for symmetric
    // filters of odd length.
    double factor = 1.0;
    if (!symmetry.antisymmetric && !symmetry.odd_length) factor = std::cos(theta / 2.0);
    if (symmetry.antisymmetric && symmetry.odd_length) factor = std::sin(theta);
    if (symmetry.antisymmetric && !symmetry.odd_length) factor = std::sin(theta / 2.0);

    const int b = band_of(problem, f);
    double desired = problem.desired(b);
    double weight = problem.weight(b);
    // A differentiator's desired value is a slope, so the target is slope times f. Where the slope
    // is positive the weight is divided by f, which makes the error relative: at f = 0.2 with
    // slope and weight 1, an error of 0.01 counts as 0.05. This needs a grid without f = 0 in such
    // a band.
    if (problem.kind == kDifferentiator) {
      desired = problem.desired(b) * f;
      if (problem.desired(b) > 0.0) weight = problem.weight(b) / f;
    }
    error[static_cast<std::size_t>(l)] = (factor * series - desired) * weight;
    profile.largest = std::max(profile.largest, std::fabs(error[static_cast<std::size_t>(l)]));
  }

  // Differs from both signs, so the first point that reaches the ripple opens the count at 1.
  double last_sign = 0.0;
  for (int l = 1; l <= grid.point_count; ++l) {
    const double e = error[static_cast<std::size_t>(l)];
    // Points inside the ripple neither count nor reset the sign. Neighbouring points on one peak
    // share a sign and count once: + + - - + gives 3.
    if (std::fabs(e) < deviation * (1.0 - kRelativeTolerance)) continue;
    const double sign = e > 0.0 ? 1.0 : -1.0;
    if (sign != last_sign) profile.alternations += 1;
    last_sign = sign;
  }
  return profile;
}

// Covers two to five bands, lengths 3 to 128 and the four combinations of symmetry and parity.
// Where the factor vanishes at 0.5 (symmetric even and antisymmetric odd lengths), the last band
// either wants zero or stops short of 0.5, since no coefficients could give another value there.
std::vector<Design> designs() {
  return {
      {"lowpass 24",
       make_problem(kMultibandFilter, 24, {{0.0, 0.08, 1.0, 1.0}, {0.16, 0.5, 0.0, 1.0}})},
      {"lowpass 3",
       make_problem(kMultibandFilter, 3, {{0.0, 0.1, 1.0, 1.0}, {0.4, 0.5, 0.0, 1.0}})},
      {"lowpass 4",
       make_problem(kMultibandFilter, 4, {{0.0, 0.1, 1.0, 1.0}, {0.4, 0.5, 0.0, 1.0}})},
      {"lowpass 64 weighted",
       make_problem(kMultibandFilter, 64, {{0.0, 0.2, 1.0, 1.0}, {0.25, 0.5, 0.0, 5.0}})},
      {"bandpass 55 weighted",
       make_problem(kMultibandFilter, 55,
                    {{0.0, 0.1, 0.0, 10.0}, {0.15, 0.3, 1.0, 1.0}, {0.35, 0.5, 0.0, 3.0}})},
      {"four bands 31", make_problem(kMultibandFilter, 31,
                                     {{0.0, 0.1, 1.0, 1.0},
                                      {0.15, 0.2, 0.0, 1.0},
                                      {0.25, 0.3, 1.0, 1.0},
                                      {0.35, 0.5, 0.0, 1.0}})},
      {"five bands 128", make_problem(kMultibandFilter, 128,
                                      {{0.0, 0.08, 0.0, 1.0},
                                       {0.1, 0.18, 1.0, 1.0},
                                       {0.2, 0.28, 0.0, 1.0},
                                       {0.3, 0.38, 1.0, 1.0},
                                       {0.4, 0.5, 0.0, 1.0}})},
      {"five bands 127 weighted", make_problem(kMultibandFilter, 127,
                                               {{0.0, 0.1, 0.0, 2.0},
                                                {0.12, 0.2, 1.0, 1.0},
                                                {0.22, 0.3, 0.0, 2.0},
                                                {0.32, 0.4, 1.0, 1.0},
                                                {0.42, 0.5, 0.0, 2.0}})},
      {"differentiator 20",
       make_problem(kDifferentiator, 20, {{0.0, 0.3, 1.0, 1.0}, {0.35, 0.5, 0.0, 1.0}})},
      {"differentiator 31",
       make_problem(kDifferentiator, 31, {{0.0, 0.4, 1.0, 1.0}, {0.45, 0.5, 0.0, 1.0}})},
      {"differentiator 33",
       make_problem(kDifferentiator, 33, {{0.0, 0.3, 1.0, 1.0}, {0.35, 0.5, 0.0, 1.0}})},
      {"differentiator 64",
       make_problem(kDifferentiator, 64, {{0.0, 0.2, 1.0, 1.0}, {0.24, 0.5, 0.0, 1.0}})},
      {"differentiator 50 four bands", make_problem(kDifferentiator, 50,
                                                    {{0.0, 0.1, 1.0, 1.0},
                                                     {0.14, 0.2, 0.0, 1.0},
                                                     {0.25, 0.3, 1.0, 1.0},
                                                     {0.35, 0.5, 0.0, 1.0}})},
      {"hilbert 20",
       make_problem(kHilbertTransformer, 20, {{0.05, 0.2, 1.0, 1.0}, {0.3, 0.45, 1.0, 1.0}})},
      {"hilbert 127",
       make_problem(kHilbertTransformer, 127, {{0.02, 0.48, 1.0, 1.0}, {0.49, 0.5, 0.0, 1.0}})},
      {"hilbert 21 three bands weighted",
       make_problem(kHilbertTransformer, 21,
                    {{0.05, 0.2, 1.0, 1.0}, {0.25, 0.3, 0.0, 3.0}, {0.35, 0.45, 1.0, 1.0}})},
      {"hilbert 33 five bands weighted", make_problem(kHilbertTransformer, 33,
                                                      {{0.05, 0.1, 1.0, 1.0},
                                                       {0.14, 0.2, 0.0, 2.0},
                                                       {0.24, 0.3, 1.0, 1.0},
                                                       {0.34, 0.4, 0.0, 3.0},
                                                       {0.44, 0.48, 1.0, 1.0}})},
  };
}

TEST(Optimality, WeightedErrorIsEquirippleAndAlternates) {
  for (const Design& design : designs()) {
    const DesignOutcome outcome = design_filter(design.problem);
    ASSERT_EQ(outcome.refusal, Refusal::none) << design.name;
    // The other endings may stop on a set that is not optimal, so the conditions below are asked
    // only of a converged design.
    ASSERT_EQ(outcome.exchange.ending, ExchangeEnding::converged) << design.name;
    const ErrorProfile profile = profile_of(design.problem, outcome);
    const double deviation = outcome.exchange.deviation;
    // Tested from both sides: a larger maximum would mean a missed peak, a smaller one a deviation
    // that the series does not reach.
    EXPECT_NEAR(profile.largest, deviation, kRelativeTolerance * deviation) << design.name;
    // M coefficients and the deviation make M + 1 unknowns, hence the minimum: 13 points for the
    // 12 terms of lowpass 24. Further points may also reach the ripple, so more are allowed.
    EXPECT_GE(profile.alternations, outcome.symmetry.term_count + 1) << design.name;
  }
}

}  // namespace
}  // namespace morvane
