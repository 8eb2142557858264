// What measuring the 16-bit words adds to a design: the band errors of the
// words (part of every design()), and the picture of the response.

#include <benchmark/benchmark.h>

#include "morvane/design.hpp"
#include "support/problem_cases.hpp"
#include "svg/response_svg.hpp"

namespace {

using morvane::Kind;
using morvane::testing::problem_of;

const morvane::Problem& five_bands128() {
  static const morvane::Problem problem = problem_of(Kind::multiband, 128, 0,
                                                     {{{0.0, 0.08}, 0, 1},
                                                      {{0.1, 0.18}, 1, 1},
                                                      {{0.2, 0.28}, 0, 1},
                                                      {{0.3, 0.38}, 1, 1},
                                                      {{0.4, 0.5}, 0, 1}});
  return problem;
}

// The whole library design, words and their band errors included.
void BM_DesignFiveBands128(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(morvane::design(five_bands128()));
}
BENCHMARK(BM_DesignFiveBands128)->Unit(benchmark::kMicrosecond);

void BM_BandErrorsOfWordsFiveBands128(benchmark::State& state) {
  const morvane::Design design = morvane::design(five_bands128());
  const std::vector<double> taps = morvane::quantised_taps(design);
  for (auto _ : state) benchmark::DoNotOptimize(morvane::band_errors(design, taps));
}
BENCHMARK(BM_BandErrorsOfWordsFiveBands128)->Unit(benchmark::kMicrosecond);

void BM_ResponseSvgFiveBands128(benchmark::State& state) {
  const morvane::Design design = morvane::design(five_bands128());
  for (auto _ : state) benchmark::DoNotOptimize(morvane::svg::response_svg(design));
}
BENCHMARK(BM_ResponseSvgFiveBands128)->Unit(benchmark::kMicrosecond);

}  // namespace
