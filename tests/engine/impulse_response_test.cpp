/*
 * Checks the step from a cosine series to filter taps in two independent ways. The first test runs
 * complete designs through design_filter and compares the taps up to the centre with formulas
 * written out by hand in the coefficients the same design produced. The second skips the design,
 * hands an invented series to impulse_response, completes the taps by symmetry and sums their
 * frequency response directly. Terms and taps are numbered from 1, as in the engine.
 */
#include "engine/impulse_response.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/constants.hpp"
#include "engine/design.hpp"
#include "problem_builder.hpp"

namespace morvane {
namespace {

using testing::make_problem;
using Series = Table<double, kTermCapacity>;

// The whole impulse response, the mirror half completed by the symmetry.
std::vector<double> complete(const SymmetryCase& symmetry, const Coefficients& c, int length) {
  std::vector<double> h(static_cast<std::size_t>(length + 1), 0.0);
  const int m = symmetry.term_count;
  for (int j = 1; j <= m; ++j) {
    h[static_cast<std::size_t>(j)] = c(j);
    // Tap j pairs with tap length + 1 - j: for length 4, 1 with 4 and 2 with 3. In a symmetric
    // filter of odd length the last j is the centre itself, and both lines write the same value to
    // it.
    h[static_cast<std::size_t>(length + 1 - j)] = symmetry.antisymmetric ? -c(j) : c(j);
  }
  // Here m is (length - 1) / 2, so the loop stops short of the centre: for length 5 it fills taps
  // 1, 2, 4 and 5 and leaves 3.
  if (symmetry.antisymmetric && symmetry.odd_length) h[static_cast<std::size_t>(m + 1)] = c(m + 1);
  return h;
}

TEST(ImpulseResponse, ShortFiltersOfEachKindFollowTheCaseFormulas) {
  using Formula = std::vector<double> (*)(const Series&);
  struct Row {
    FilterKind kind;
    int length;
    Formula expected;  // C(1), C(2), ... as written by the engine
  };
  const Row rows[] = {
      {kMultibandFilter, 3,
       [](const Series& a) {
         return std::vector{0.5 * a(2), a(1)};
       }},
      {kMultibandFilter, 4,
       [](const Series& a) {
         // Follows from cos(theta/2) * (a(1) + a(2) cos(theta)): the product gives a(2)/2 to both
         // cos(theta/2) and cos(3 theta/2), and a pair of equal taps contributes twice its tap,
         // hence 0.25 in both places.
         return std::vector{0.25 * a(2), 0.5 * a(1) + 0.25 * a(2)};
       }},
      {kMultibandFilter, 5,
       [](const Series& a) {
         return std::vector{0.5 * a(3), 0.5 * a(2), a(1)};
       }},
      {kMultibandFilter, 7,
       [](const Series& a) {
         return std::vector{0.5 * a(4), 0.5 * a(3), 0.5 * a(2), a(1)};
       }},
  };
  // Antisymmetric formulas are the same for differentiators and Hilbert
  // transformers; each row is run for both kinds.
  const Row antisymmetric_rows[] = {
      {0, 3,
       [](const Series& a) {
         return std::vector{0.5 * a(1), 0.0};
       }},
      {0, 4,
       [](const Series& a) {
         return std::vector{0.25 * a(2), 0.5 * a(1) - 0.25 * a(2)};
       }},
      {0, 5,
       [](const Series& a) {
         return std::vector{0.25 * a(2), 0.5 * a(1), 0.0};
       }},
      {0, 7,
       [](const Series& a) {
         return std::vector{0.25 * a(3), 0.25 * a(2), 0.5 * a(1) - 0.25 * a(3), 0.0};
       }},
  };
  auto check = [](FilterKind kind, int length, Formula expected) {
    DesignProblem problem;
    if (kind == kMultibandFilter) {
      problem = make_problem(kind, length, {{0.0, 0.1, 1.0, 1.0}, {0.3, 0.5, 0.0, 1.0}});
    } else if (kind == kDifferentiator) {
      problem = make_problem(kind, length, {{0.0, 0.3, 1.0, 1.0}, {0.4, 0.5, 0.0, 1.0}});
    } else {
      problem = make_problem(kind, length, {{0.1, 0.2, 1.0, 1.0}, {0.3, 0.4, 1.0, 1.0}});
    }
    const DesignOutcome outcome = design_filter(problem);
    ASSERT_EQ(outcome.refusal, Refusal::none) << kind << "/" << length;
    const std::vector<double> c = expected(outcome.exchange.cosine_coefficients);
    for (std::size_t j = 0; j < c.size(); ++j) {
      // Exact equality works because scaling by 0.5 or 0.25 is exact in binary, which leaves at
      // most one rounding, in the sum.
      EXPECT_EQ(outcome.c(static_cast<int>(j) + 1), c[j]) << kind << "/" << length << " C" << j + 1;
    }
  };
  for (const Row& row : rows) check(row.kind, row.length, row.expected);
  // The kind 0 in these rows is not read; the calls below name the kind.
  for (const Row& row : antisymmetric_rows) {
    check(kDifferentiator, row.length, row.expected);
    check(kHilbertTransformer, row.length, row.expected);
  }
}

// The amplitude of the linear-phase filter C, evaluated from its taps alone,
// must be Q(f) A(f) for any cosine series a: this ties every index of the
// four case formulas to the series they come from.
TEST(ImpulseResponse, AmplitudeOfTheTapsIsTheCaseFactorTimesTheSeries) {
  for (const FilterKind kind : {kMultibandFilter, kHilbertTransformer}) {
    for (int length = 3; length <= 14; ++length) {
      DesignProblem problem;
      problem.kind = kind;
      problem.length = length;
      const SymmetryCase symmetry = derive_symmetry_case(problem);
      const int m = symmetry.term_count;
      ExchangeResult result;
      for (int j = 1; j <= m; ++j) {
        // Gives 0.667, -0.4, 0.286 and so on: unequal sizes and alternating signs, so that a wrong
        // index or sign in a formula changes the amplitude.
        result.cosine_coefficients(j) = 1.0 / (j + 0.5) * (j % 2 == 0 ? -1.0 : 1.0);
      }
      const std::vector<double> h = complete(symmetry, impulse_response(symmetry, result), length);

      for (const double f : {0.0, 0.037, 0.11, 0.25, 0.31, 0.4875, 0.5}) {
        // Both sides use the same theta and the identity holds at any angle, so the
        // single-precision 2 pi costs no accuracy here.
        const double theta = two_pi_single * f;
        double series = 0.0;
        for (int k = 1; k <= m; ++k)
          series += result.cosine_coefficients(k) * std::cos((k - 1) * theta);
        double factor = 1.0;
        if (!symmetry.antisymmetric && !symmetry.odd_length) factor = std::cos(theta / 2.0);
        if (symmetry.antisymmetric && symmetry.odd_length) factor = std::sin(theta);
        if (symmetry.antisymmetric && !symmetry.odd_length) factor = std::sin(theta / 2.0);

        const double centre = (length + 1) / 2.0;
        double amplitude = 0.0;
        for (int n = 1; n <= length; ++n) {
          const double tap = h[static_cast<std::size_t>(n)];
          // The centre tap of an odd antisymmetric filter is multiplied by sin(0) and drops out of
          // this sum; its zero is checked by the first test.
          amplitude += symmetry.antisymmetric ? tap * std::sin(theta * (centre - n))
                                              : tap * std::cos(theta * (n - centre));
        }
        EXPECT_NEAR(amplitude, factor * series, 1e-12) << kind << "/" << length << " f=" << f;
      }
    }
  }
}

}  // namespace
}  // namespace morvane
