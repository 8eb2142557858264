// Time of one complete design: symmetry case, grid, exchange and impulse
// response.

#include <benchmark/benchmark.h>

#include "engine/design.hpp"
#include "engine/problem_builder.hpp"

namespace {

using morvane::DesignProblem;
using morvane::testing::make_problem;

// The counters come from one more design made after the timed loop, so filling them adds nothing
// to the measured time.
void run_design(benchmark::State& state, const DesignProblem& problem) {
  for (auto _ : state) {
    const morvane::DesignOutcome outcome = morvane::design_filter(problem);
    // Without this use of the coefficients the compiler could treat the result as unused and drop
    // work that is meant to be timed.
    benchmark::DoNotOptimize(outcome.c);
  }
  const morvane::DesignOutcome outcome = morvane::design_filter(problem);
  state.counters["iterations"] = outcome.exchange.iterations;
  state.counters["grid_points"] = outcome.grid.point_count;
}

void BM_Lowpass24(benchmark::State& state) {
  // The library may call this function several times while it settles on an iteration count; the
  // static keeps the problem from being rebuilt on each call.
  static const DesignProblem problem =
      make_problem(morvane::kMultibandFilter, 24, {{0.0, 0.08, 1.0, 1.0}, {0.16, 0.5, 0.0, 1.0}});
  run_design(state, problem);
}
BENCHMARK(BM_Lowpass24)->Unit(benchmark::kMicrosecond);

// Alternating stopbands and passbands with transition gaps of 0.02.
void BM_FiveBands128(benchmark::State& state) {
  static const DesignProblem problem = make_problem(morvane::kMultibandFilter, 128,
                                                    {{0.0, 0.08, 0.0, 1.0},
                                                     {0.1, 0.18, 1.0, 1.0},
                                                     {0.2, 0.28, 0.0, 1.0},
                                                     {0.3, 0.38, 1.0, 1.0},
                                                     {0.4, 0.5, 0.0, 1.0}});
  run_design(state, problem);
}
BENCHMARK(BM_FiveBands128)->Unit(benchmark::kMicrosecond);

void BM_Hilbert127(benchmark::State& state) {
  // An antisymmetric impulse response has zero gain at frequency 0, so a band reaching down to 0
  // with a desired gain of 1 would have an error of 1 there whatever the taps.
  static const DesignProblem problem =
      make_problem(morvane::kHilbertTransformer, 127, {{0.02, 0.5, 1.0, 1.0}});
  run_design(state, problem);
}
BENCHMARK(BM_Hilbert127)->Unit(benchmark::kMicrosecond);

}  // namespace
