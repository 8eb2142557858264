/*
 * Exercises the exchange iteration on its own, without the step to filter taps. The starting set
 * of grid indices is compared with lists worked out by hand; then whole problems pass through
 * symmetry case, grid and exchange to reach the three endings: converged, fallen deviation and
 * iteration limit. Extremals are grid indices counted from 1, M + 1 of them for M cosine terms,
 * with a sentinel after the last.
 */
#include "engine/remez_exchange.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/dense_grid.hpp"
#include "problem_builder.hpp"

namespace morvane {
namespace {

using testing::make_problem;

// The order is fixed by the data: the grid is built from the symmetry case, and the exchange takes
// both.
ExchangeResult exchange_of(const DesignProblem& problem) {
  const SymmetryCase symmetry = derive_symmetry_case(problem);
  const DenseGrid grid = build_dense_grid(problem, symmetry);
  return run_exchange(symmetry, grid, problem);
}

TEST(InitialExtremalSet, SpreadsTheIndicesEvenlyAndEndsOnTheLastPoint) {
  const auto e = initial_extremal_set(232, 16);
  // The step is 231 / 16 = 14.4375, so the fourth index is 1 + 43.3125, cut to 44, and the
  // seventeenth is exactly 232.
  const int expected[] = {1,   15,  29,  44,  58,  73,  87,  102, 116,
                          130, 145, 159, 174, 188, 203, 217, 232};
  for (int j = 1; j <= 17; ++j) EXPECT_EQ(e(j), expected[j - 1]) << j;
}

TEST(InitialExtremalSet, TruncatesTowardTheLowerIndex) {
  // rho = 9 / 4 = 2.25: 1, 3.25, 5.5, 7.75 truncate to 1, 3, 5, 7.
  const auto e = initial_extremal_set(10, 4);
  const int expected[] = {1, 3, 5, 7, 10};
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(e(j), expected[j - 1]) << j;
}

TEST(RemezExchange, LowpassOf24TapsConvergesInTheFifthIteration) {
  const DesignProblem problem =
      make_problem(kMultibandFilter, 24, {{0.0, 0.08, 1.0, 1.0}, {0.16, 0.5, 0.0, 1.0}});
  const ExchangeResult result = exchange_of(problem);
  EXPECT_EQ(result.ending, ExchangeEnding::converged);
  EXPECT_EQ(result.iterations, 5);
  // The tolerance is half a unit in the last decimal of the expected value.
  EXPECT_NEAR(result.deviation, 0.01243, 0.000005);
  // Ascending extremal set, with the sentinel after it.
  const int m = 12;
  for (int j = 2; j <= m + 1; ++j) EXPECT_LT(result.extremals(j - 1), result.extremals(j));
  // The sentinel is one past the last grid index, 161, and so lies above any real extremal.
  EXPECT_EQ(result.extremals(m + 2), 161 + 1);
}

TEST(RemezExchange, HilbertTransformerAboveZeroUsesTheChangeOfVariableAndConverges) {
  const DesignProblem problem = make_problem(kHilbertTransformer, 20, {{0.05, 0.5, 1.0, 1.0}});
  const ExchangeResult result = exchange_of(problem);
  EXPECT_EQ(result.ending, ExchangeEnding::converged);
  EXPECT_EQ(result.iterations, 4);
  EXPECT_NEAR(result.deviation, 0.02056, 0.000005);
}

TEST(RemezExchange, SingleTermLeavesTheTwoEntriesAfterTheSeriesZero) {
  // M = 1: two extremals, an empty transform sum, a(2) = a(3) = 0.
  const DesignProblem problem = make_problem(kHilbertTransformer, 3, {{0.1, 0.4, 1.0, 1.0}});
  ExchangeResult result = exchange_of(problem);
  EXPECT_EQ(result.ending, ExchangeEnding::converged);
  EXPECT_TRUE(std::isfinite(result.cosine_coefficients(1)));
  // One term a(1) sin(theta) has to approximate 1 from 0.1 to 0.4, where the sine runs between
  // 0.588 and 1. Balancing the errors at those two values gives 2 / 1.588, about 1.26.
  EXPECT_GT(result.cosine_coefficients(1), 0.0);
  EXPECT_EQ(result.cosine_coefficients(2), 0.0);
  EXPECT_EQ(result.cosine_coefficients(3), 0.0);
}

TEST(RemezExchange, FallingDeviationEndsTheIterationAndKeepsTheFallenValue) {
  // A wide transition band for 128 taps: the ripple reaches the rounding
  // level and the third interpolation comes out below the second.
  const DesignProblem problem =
      make_problem(kMultibandFilter, 128, {{0.0, 0.2, 1.0, 1.0}, {0.31, 0.5, 0.0, 10.0}});
  const ExchangeResult result = exchange_of(problem);
  EXPECT_EQ(result.ending, ExchangeEnding::deviation_fell);
  EXPECT_EQ(result.iterations, 3);
  // At this level the value is rounding noise, so only its range is pinned. The count of 3
  // includes the interpolation whose deviation fell.
  EXPECT_GE(result.deviation, 0.0);
  EXPECT_LT(result.deviation, 1e-14);
  for (int j = 1; j <= 64; ++j) EXPECT_TRUE(std::isfinite(result.cosine_coefficients(j))) << j;
}

TEST(RemezExchange, IterationLimitStopsAfterTwentyFiveInterpolations) {
  const DesignProblem problem = make_problem(kMultibandFilter, 128,
                                             {{0.0, 0.05, 0.0, 1.0},
                                              {0.09, 0.16, 1.0, 1.0},
                                              {0.2, 0.26, 0.0, 1.0},
                                              {0.3, 0.37, 1.0, 1.0},
                                              {0.41, 0.5, 0.0, 1.0}});
  const ExchangeResult result = exchange_of(problem);
  EXPECT_EQ(result.ending, ExchangeEnding::iteration_limit);
  EXPECT_EQ(result.iterations, 25);
  // The iteration stops before it has settled, so the test asks only for a positive deviation and
  // finite values in the 64 terms.
  EXPECT_GT(result.deviation, 0.0);
  for (int j = 1; j <= 64; ++j) EXPECT_TRUE(std::isfinite(result.cosine_coefficients(j))) << j;
}

}  // namespace
}  // namespace morvane
