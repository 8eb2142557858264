// Time of the search for the shortest length that meets a target in every
// band: one design per admissible length.

#include <benchmark/benchmark.h>

#include <vector>

#include "morvane/design.hpp"

namespace {

using morvane::Band;
using morvane::Measure;
using morvane::Problem;
using morvane::Target;

void run_search(benchmark::State& state, const Problem& problem,
                const std::vector<Target>& targets) {
  for (auto _ : state) {
    const morvane::ShortestDesign result = morvane::design_shortest(problem, targets);
    benchmark::DoNotOptimize(result.design.words.data());
  }
  const morvane::ShortestDesign result = morvane::design_shortest(problem, targets);
  state.counters["lengths_designed"] = result.lengths_designed;
  state.counters["length"] = result.design.problem.length;
  state.counters["found"] = result.found;
}

// Alternating stopbands and passbands with transition gaps of 0.02, with
// targets no length up to 128 meets: every length from 3 to 128 is designed.
void BM_ShortestFiveBandsAllLengths(benchmark::State& state) {
  Problem problem;
  problem.kind = morvane::Kind::multiband;
  problem.bands = {Band{{0.0, 0.08}, 0}, Band{{0.1, 0.18}, 1}, Band{{0.2, 0.28}, 0},
                   Band{{0.3, 0.38}, 1}, Band{{0.4, 0.5}, 0}};
  const Target stop{Measure::attenuation_db, 80};
  const Target pass{Measure::ripple_db, 0.1};
  run_search(state, problem, {stop, pass, stop, pass, stop});
}
BENCHMARK(BM_ShortestFiveBandsAllLengths)->Unit(benchmark::kMillisecond);

// A lowpass for a 48 kHz audio path: 0.5 dB up to 4 kHz, 60 dB from 6 kHz.
void BM_ShortestLowpass48k(benchmark::State& state) {
  Problem problem;
  problem.kind = morvane::Kind::multiband;
  problem.sampling_rate = 48000;
  problem.bands = {Band{{0, 4000}, 1}, Band{{6000, 24000}, 0}};
  run_search(state, problem, {{Measure::ripple_db, 0.5}, {Measure::attenuation_db, 60}});
}
BENCHMARK(BM_ShortestLowpass48k)->Unit(benchmark::kMillisecond);

}  // namespace
