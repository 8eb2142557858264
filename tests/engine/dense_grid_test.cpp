/*
 * Checks the table of frequencies, target values and weights that a filter design works on.
 * derive_symmetry_case turns the filter kind and length into two flags and a term count, and
 * build_dense_grid needs that result to choose the spacing and the factor applied to targets and
 * weights. Points are numbered from 1 and run through the bands in order. The spacings expected
 * here equal 0.5 / (16 * term count), for example 0.5 / 256 = 0.001953125 for 16 terms. Most
 * comparisons are exact, so a change in the order of floating-point operations can fail them.
 */
#include "engine/dense_grid.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/constants.hpp"
#include "problem_builder.hpp"

namespace morvane {
namespace {

using testing::make_problem;

TEST(SymmetryCase, TermCountAndFlagsForEachKindAndParity) {
  struct Row {
    FilterKind kind;
    int length;
    bool antisymmetric;
    bool odd_length;
    int term_count;
  };
  // The term count is half the length rounded down, plus one for a symmetric filter of odd length.
  // Length 31 gives 15 + 1 = 16 for the multiband filter, while length 127 gives 63 for the
  // antisymmetric Hilbert transformer.
  const Row rows[] = {
      {kMultibandFilter, 3, false, true, 2},       {kMultibandFilter, 4, false, false, 2},
      {kMultibandFilter, 31, false, true, 16},     {kMultibandFilter, 128, false, false, 64},
      {kDifferentiator, 3, true, true, 1},         {kDifferentiator, 20, true, false, 10},
      {kHilbertTransformer, 3, true, true, 1},     {kHilbertTransformer, 127, true, true, 63},
      {kHilbertTransformer, 128, true, false, 64},
  };
  for (const Row& row : rows) {
    DesignProblem problem;
    problem.kind = row.kind;
    problem.length = row.length;
    const SymmetryCase symmetry = derive_symmetry_case(problem);
    EXPECT_EQ(symmetry.antisymmetric, row.antisymmetric) << row.kind << "/" << row.length;
    EXPECT_EQ(symmetry.odd_length, row.odd_length) << row.kind << "/" << row.length;
    EXPECT_EQ(symmetry.term_count, row.term_count) << row.kind << "/" << row.length;
  }
}

DenseGrid grid_of(const DesignProblem& problem) {
  return build_dense_grid(problem, derive_symmetry_case(problem));
}

// Within a band every point but the edge that replaces the last one is the
// previous point plus the spacing, formed by addition.
void expect_points_by_repeated_addition(const DenseGrid& grid, int first, int last_regular) {
  // Computing a point as start plus a multiple of the spacing can round differently from repeated
  // addition, so each point is tested against its neighbour. A failed ASSERT leaves this helper,
  // but the calling test goes on.
  for (int j = first + 1; j <= last_regular; ++j) {
    ASSERT_EQ(grid.frequency(j), grid.frequency(j - 1) + grid.spacing) << "point " << j;
  }
}

TEST(DenseGrid, OddLowpassKeepsTheFoldingPointAndAppliesNoFactor) {
  const DenseGrid grid =
      grid_of(make_problem(kMultibandFilter, 31, {{0.0, 0.1, 1.0, 1.0}, {0.15, 0.5, 0.0, 1.0}}));
  EXPECT_EQ(grid.spacing, 0.001953125);
  // Band 1 is 0.1 / 0.001953125 = 51.2 spacings wide and gives 52 points. Band 2 is 179.2 spacings
  // wide and gives 180, which makes 232. The last regular point of a band is overwritten by its
  // upper edge.
  EXPECT_EQ(grid.point_count, 232);
  EXPECT_EQ(grid.frequency(1), 0.0);
  EXPECT_EQ(grid.frequency(51), 0.09765625);
  EXPECT_EQ(grid.frequency(52), 0.1);  // the edge, in place of the regular point 0.099609375
  EXPECT_EQ(grid.frequency(53), 0.15);
  EXPECT_EQ(grid.frequency(232), 0.5);
  expect_points_by_repeated_addition(grid, 53, 231);
  for (int j = 1; j <= grid.point_count; ++j) {
    ASSERT_EQ(grid.target(j), j <= 52 ? 1.0 : 0.0) << j;
    ASSERT_EQ(grid.weighting(j), 1.0) << j;
  }
}

// The targets are divided by cos(pi f), which practically vanishes at 0.5, so that last point must
// not take part. The count falls from 232 to 231 by lowering point_count alone.
TEST(DenseGrid, EvenLowpassDropsTheFoldingPointAndAppliesTheCosineFactor) {
  const DenseGrid grid =
      grid_of(make_problem(kMultibandFilter, 32, {{0.0, 0.1, 1.0, 1.0}, {0.15, 0.5, 0.0, 1.0}}));
  EXPECT_EQ(grid.spacing, 0.001953125);
  EXPECT_EQ(grid.point_count, 231);
  EXPECT_NEAR(grid.frequency(231), 0.49765625, 1e-15);
  EXPECT_EQ(grid.frequency(232), 0.5);  // still in the table, no longer counted
  for (int j = 1; j <= grid.point_count; ++j) {
    // The expected factor uses the engine's own pi_single. A more precise pi would change the last
    // digits and break the exact comparison.
    const double q = std::cos(pi_single * grid.frequency(j));
    ASSERT_EQ(grid.target(j), (j <= 52 ? 1.0 : 0.0) / q) << j;
    ASSERT_EQ(grid.weighting(j), q) << j;
  }
}

// The factor sin(2 pi f) is zero at frequency 0, so the first point moves up by one spacing, to
// 1/480. From there to 0.45 = 216/480 there are 216 points. The upper edge stays well clear of
// 0.5, where the factor vanishes again, and no point is dropped.
TEST(DenseGrid, OddHilbertRaisesTheFirstPointAndKeepsAnEdgeBelowTheFoldingLimit) {
  DesignProblem problem = make_problem(kHilbertTransformer, 31, {{0.0, 0.45, 1.0, 2.0}});
  const DenseGrid grid = grid_of(problem);
  EXPECT_EQ(grid.spacing, 0.5 / 240.0);
  EXPECT_EQ(grid.frequency(1), grid.spacing);
  EXPECT_EQ(grid.point_count, 216);
  EXPECT_EQ(grid.frequency(216), 0.45);
  expect_points_by_repeated_addition(grid, 1, 215);
  for (int j = 1; j <= grid.point_count; ++j) {
    const double q = std::sin(two_pi_single * grid.frequency(j));
    ASSERT_EQ(grid.target(j), 1.0 / q) << j;
    ASSERT_EQ(grid.weighting(j), 2.0 * q) << j;
  }
}

// For an even length the factor is sin(pi f), which is 1 at 0.5, so the folding point can stay.
// Band 1 starts one spacing above 0 and has 96 points, band 2 has 49, together 145.
TEST(DenseGrid, DifferentiatorWeightsBySlopeAndKeepsTheFoldingPoint) {
  const DenseGrid grid =
      grid_of(make_problem(kDifferentiator, 20, {{0.0, 0.3, 1.0, 1.0}, {0.35, 0.5, 0.0, 1.0}}));
  EXPECT_EQ(grid.spacing, 0.003125);
  EXPECT_EQ(grid.frequency(1), 0.003125);
  // Near zero the target f / sin(pi f) approaches 1/pi and the weight sin(pi f) / f approaches pi.
  EXPECT_NEAR(grid.target(1), 0.3183149906, 1e-10);
  EXPECT_NEAR(grid.weighting(1), 3.1415422753, 1e-10);
  EXPECT_EQ(grid.point_count, 145);
  EXPECT_EQ(grid.frequency(145), 0.5);
  // In band 2 (slope 0) the weight before the factor is the constant 1.
  for (int j = 1; j <= grid.point_count; ++j) {
    const double f = grid.frequency(j);
    const double q = std::sin(pi_single * f);
    if (f >= 0.35) {
      ASSERT_EQ(grid.target(j), 0.0) << j;
      ASSERT_EQ(grid.weighting(j), q) << j;
    } else {
      ASSERT_EQ(grid.target(j), f / q) << j;
      ASSERT_EQ(grid.weighting(j), (1.0 / f) * q) << j;
    }
  }
}

TEST(DenseGrid, SlopeThresholdIsTheSinglePrecisionTenThousandth) {
  // This is 1e-4 rounded to single precision, slightly below the double 1e-4. A comparison with
  // the double constant would put this slope under the threshold and give 4 instead of 16.
  const double threshold = 9.999999747378752e-05;
  const double just_below = std::nextafter(threshold, 0.0);
  DesignProblem problem = make_problem(kDifferentiator, 20, {{0.1, 0.2, 1.0, 4.0}});
  problem.desired(1) = threshold;
  // A slope equal to the threshold already counts as large enough, so the weight is divided by the
  // frequency: 4 / 0.25 = 16. One double lower, the weight stays 4.
  EXPECT_EQ(WATE(problem, 0.25, 1), 16.0);
  problem.desired(1) = just_below;
  EXPECT_EQ(WATE(problem, 0.25, 1), 4.0);
  // The threshold affects the weight alone: the target remains slope times frequency below it.
  EXPECT_EQ(desired_value(problem, 0.5, 1), 0.5 * just_below);
  // For the other kinds neither value depends on the frequency: the weight is the band's weight
  // and the target its constant.
  problem.kind = kHilbertTransformer;
  problem.desired(1) = threshold;
  EXPECT_EQ(WATE(problem, 0.25, 1), 4.0);
  EXPECT_EQ(desired_value(problem, 0.5, 1), threshold);
}

TEST(DenseGrid, PointCountsOfBorderlineBands) {
  struct Row {
    const char* what;
    DesignProblem problem;
    int point_count;
    double first;
    double last;
  };
  // A band gives its width divided by the spacing, rounded down, plus one point. From 0.2 to 0.5
  // that is 153.6, so 154 points. From 0.1 to 0.19 at a spacing of 1/480 it is 43.2, so 44. The
  // shortest transformer has 9.6 and 10 points.
  const Row rows[] = {
      // 0.0625 is 32 spacings: a point landing exactly on the edge stays a
      // regular point and the band goes on to it (33 points, not 32).
      {"edge on a regular point",
       make_problem(kMultibandFilter, 31, {{0.0, 0.0625, 1.0, 1.0}, {0.5, 0.5, 0.0, 1.0}}), 34, 0.0,
       0.5},
      // A band of zero width yields exactly one point; a shared edge gives
      // two points with the same frequency.
      {"zero-width and shared edges",
       make_problem(kMultibandFilter, 31,
                    {{0.0, 0.1, 1.0, 1.0}, {0.2, 0.2, 0.0, 1.0}, {0.2, 0.5, 1.0, 1.0}}),
       52 + 1 + 154, 0.0, 0.5},
      // Band 1 of an antisymmetric filter lying below the spacing: the raised
      // point is moved back onto its upper edge.
      {"antisymmetric band below the spacing",
       make_problem(kHilbertTransformer, 31, {{0.0, 0.001, 1.0, 1.0}, {0.1, 0.19, 1.0, 1.0}}),
       1 + 44, 0.001, 0.19},
      {"shortest Hilbert transformer", make_problem(kHilbertTransformer, 3, {{0.1, 0.4, 1.0, 1.0}}),
       10, 0.1, 0.4},
  };
  for (const Row& row : rows) {
    const DenseGrid grid = grid_of(row.problem);
    EXPECT_EQ(grid.point_count, row.point_count) << row.what;
    EXPECT_EQ(grid.frequency(1), row.first) << row.what;
    EXPECT_EQ(grid.frequency(grid.point_count), row.last) << row.what;
  }
}

// Target and weight follow the band a point was made for and not its frequency, so points 52 and
// 53 differ although both lie at 0.1.
TEST(DenseGrid, SharedEdgeGivesOnePointPerBandAtTheSameFrequency) {
  const DenseGrid grid =
      grid_of(make_problem(kMultibandFilter, 31, {{0.0, 0.1, 1.0, 2.0}, {0.1, 0.5, 0.0, 3.0}}));
  EXPECT_EQ(grid.frequency(52), 0.1);
  EXPECT_EQ(grid.frequency(53), 0.1);
  EXPECT_EQ(grid.target(52), 1.0);
  EXPECT_EQ(grid.weighting(52), 2.0);
  EXPECT_EQ(grid.target(53), 0.0);
  EXPECT_EQ(grid.weighting(53), 3.0);
}

// Length 3 halves to one term without the extra one of a symmetric filter, and the spacing becomes
// 0.5 / 16.
TEST(DenseGrid, ShortestHilbertTransformerHasOneTerm) {
  const DesignProblem problem = make_problem(kHilbertTransformer, 3, {{0.1, 0.4, 1.0, 1.0}});
  const SymmetryCase symmetry = derive_symmetry_case(problem);
  EXPECT_EQ(symmetry.term_count, 1);
  EXPECT_EQ(build_dense_grid(problem, symmetry).spacing, 0.03125);
}

}  // namespace
}  // namespace morvane
