/*
 * Passes whole problems to design_filter and checks how the outcome is classified. Zero weights, a
 * first band ending at zero and too small a grid are refused before the exchange starts, which
 * leaves exchange_ran false. A breakdown shows up during the exchange, so there the flag is true
 * and the refusal is set as well. A falling deviation ends the exchange too, but its result is
 * kept.
 */
#include "engine/design.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "problem_builder.hpp"

namespace morvane {
namespace {

using testing::make_problem;

TEST(DesignFilter, ProblemsRefusedBeforeTheExchange) {
  struct Row {
    const char* what;
    DesignProblem problem;
    Refusal refusal;
    int refused_band;
  };
  // Refusals that concern a band carry its number, counted from 1, and those about the grid carry
  // 0. With M as the term count, the exchange needs M + 1 points: length 5 has three terms and
  // needs four, but three zero-width bands supply three.
  const Row rows[] = {
      {"lowpass with a zero stopband weight",
       make_problem(kMultibandFilter, 24, {{0.0, 0.08, 1.0, 1.0}, {0.16, 0.5, 0.0, 0.0}}),
       Refusal::zero_weight, 2},
      {"the first of several zero weights is named",
       make_problem(kMultibandFilter, 31,
                    {{0.0, 0.1, 1.0, 1.0}, {0.15, 0.2, 0.0, 0.0}, {0.25, 0.5, 1.0, 0.0}}),
       Refusal::zero_weight, 2},
      {"Hilbert transformer with a zero weight",
       make_problem(kHilbertTransformer, 20, {{0.05, 0.2, 1.0, 0.0}, {0.3, 0.45, 1.0, 1.0}}),
       Refusal::zero_weight, 1},
      {"zero weight is checked before the edge at zero",
       make_problem(kHilbertTransformer, 20, {{0.0, 0.0, 1.0, 1.0}, {0.3, 0.45, 1.0, 0.0}}),
       Refusal::zero_weight, 2},
      {"differentiator band 1 ending at zero",
       make_problem(kDifferentiator, 20, {{0.0, 0.0, 1.0, 1.0}, {0.1, 0.5, 0.0, 1.0}}),
       Refusal::band_one_ends_at_zero, 1},
      {"Hilbert band 1 ending at zero",
       make_problem(kHilbertTransformer, 21, {{0.0, 0.0, 1.0, 1.0}, {0.1, 0.45, 1.0, 1.0}}),
       Refusal::band_one_ends_at_zero, 1},
      {"41 grid points for 65 extremals",
       make_problem(kMultibandFilter, 128, {{0.0, 0.01, 1.0, 1.0}, {0.49, 0.5, 0.0, 1.0}}),
       Refusal::too_few_grid_points, 0},
      {"M grid points for M + 1 extremals",
       make_problem(kMultibandFilter, 5,
                    {{0.0, 0.0, 1.0, 1.0}, {0.25, 0.25, 0.0, 1.0}, {0.5, 0.5, 1.0, 1.0}}),
       Refusal::too_few_grid_points, 0},
  };
  for (const Row& row : rows) {
    const DesignOutcome outcome = design_filter(row.problem);
    EXPECT_EQ(outcome.refusal, row.refusal) << row.what;
    EXPECT_EQ(outcome.refused_band, row.refused_band) << row.what;
    EXPECT_FALSE(outcome.exchange_ran) << row.what;
  }
  // Index 6 is the length-128 row, so a new row has to go after it or this index must change. At a
  // spacing of 0.5 / 1024 each band gives 21 points, and the even length drops the one at 0.5,
  // leaving 41.
  EXPECT_EQ(design_filter(rows[6].problem).grid.point_count, 41);
}

TEST(DesignFilter, ProblemsThatAreNotRefused) {
  const DesignProblem problems[] = {
      // A lowpass band ending at 0 has no vanishing factor there.
      make_problem(kMultibandFilter, 21, {{0.0, 0.0, 1.0, 1.0}, {0.1, 0.5, 0.0, 1.0}}),
      // Exactly M + 1 grid points are enough.
      make_problem(kMultibandFilter, 5,
                   {{0.0, 0.0, 1.0, 1.0},
                    {0.2, 0.2, 0.0, 1.0},
                    {0.35, 0.35, 1.0, 1.0},
                    {0.5, 0.5, 0.0, 1.0}}),
      // A negative weight is not a zero weight.
      make_problem(kMultibandFilter, 24, {{0.0, 0.08, 1.0, 1.0}, {0.16, 0.5, 0.0, -1.0}}),
  };
  for (const DesignProblem& problem : problems) {
    const DesignOutcome outcome = design_filter(problem);
    // Only the three early refusals are ruled out. Whether the exchange then succeeds or breaks
    // down is left open for these problems.
    EXPECT_NE(outcome.refusal, Refusal::zero_weight);
    EXPECT_NE(outcome.refusal, Refusal::band_one_ends_at_zero);
    EXPECT_NE(outcome.refusal, Refusal::too_few_grid_points);
    EXPECT_TRUE(outcome.exchange_ran);
  }
}

TEST(DesignFilter, CoincidingExtremalsBreakTheExchangeDown) {
  // Adjacent bands sharing the edge 0.25 give two grid points with the same
  // abscissa; both become extremals and the barycentric weights divide by zero.
  const DesignOutcome outcome = design_filter(
      make_problem(kMultibandFilter, 5, {{0.0, 0.25, 1.0, 1.0}, {0.25, 0.5, 0.0, 1.0}}));
  EXPECT_EQ(outcome.refusal, Refusal::breakdown);
  EXPECT_TRUE(outcome.exchange_ran);
  // The non-finite deviation stays visible in the exchange result, while the coefficients are held
  // at zero and do not carry it on.
  EXPECT_FALSE(std::isfinite(outcome.exchange.deviation));
  for (int j = 1; j <= outcome.symmetry.term_count; ++j) EXPECT_EQ(outcome.c(j), 0.0) << j;
}

// The exchange stops because the deviation dropped, yet the outcome counts as a design. Length 128
// has 64 terms, so a nonzero c(64) shows that the coefficients were computed up to the last one
// and not left at zero as after a breakdown.
TEST(DesignFilter, FallingDeviationIsNotARefusal) {
  const DesignOutcome outcome = design_filter(
      make_problem(kMultibandFilter, 128, {{0.0, 0.2, 1.0, 1.0}, {0.31, 0.5, 0.0, 10.0}}));
  EXPECT_EQ(outcome.exchange.ending, ExchangeEnding::deviation_fell);
  EXPECT_EQ(outcome.refusal, Refusal::none);
  EXPECT_TRUE(outcome.exchange_ran);
  EXPECT_NE(outcome.c(64), 0.0);
}

}  // namespace
}  // namespace morvane
