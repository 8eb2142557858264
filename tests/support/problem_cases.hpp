#pragma once

#include <string>
#include <vector>

#include "morvane/design.hpp"

namespace morvane::testing {

// Problems of every kind and shape: normalised and Hz edges, odd and even
// lengths, an exchange that ends on a fall of its deviation and one that
// reaches its iteration limit, a filter whose coefficients are all zero, a
// refused problem, and shapes only the library takes (one band, ten bands,
// weighted differentiator bands, a gain other than 1 or 0).
struct ProblemCase {
  std::string name;
  Problem problem;
  bool detailed_plot = false;
  bool dialogue = true;  // the interactive program can enter it
};

inline Problem problem_of(Kind kind, int length, int sampling_rate, std::vector<Band> bands) {
  Problem problem;
  problem.kind = kind;
  problem.length = length;
  problem.sampling_rate = sampling_rate;
  problem.bands = std::move(bands);
  return problem;
}

inline std::vector<ProblemCase> problem_cases() {
  using K = Kind;
  return {
      {"lowpass24", problem_of(K::multiband, 24, 0, {{{0, 0.08}, 1, 1}, {{0.16, 0.5}, 0, 1}}),
       true},
      {"lowpass33_hz8000",
       problem_of(K::multiband, 33, 8000, {{{0, 1000}, 1, 1}, {{1500, 4000}, 0, 1}})},
      {"bandpass51_iteration_limit",
       problem_of(K::multiband, 51, 0,
                  {{{0, 0.1}, 0, 1}, {{0.15, 0.25}, 1, 1}, {{0.3, 0.5}, 0, 1}})},
      {"highpass32_even", problem_of(K::multiband, 32, 0, {{{0, 0.2}, 0, 1}, {{0.3, 0.5}, 1, 1}}),
       true},
      {"five_bands128",
       problem_of(K::multiband, 128, 0,
                  {{{0.0, 0.08}, 0, 1},
                   {{0.1, 0.18}, 1, 1},
                   {{0.2, 0.28}, 0, 1},
                   {{0.3, 0.38}, 1, 1},
                   {{0.4, 0.5}, 0, 1}}),
       true},
      {"stopbands_only11", problem_of(K::multiband, 11, 0, {{{0, 0.2}, 0, 1}, {{0.3, 0.5}, 0, 1}})},
      {"differentiator20",
       problem_of(K::differentiator, 20, 0, {{{0, 0.3}, 1, 1}, {{0.35, 0.5}, 0, 1}})},
      {"differentiator87_deviation_falls",
       problem_of(K::differentiator, 87, 0, {{{0.2, 0.32}, 1, 1}, {{0.39, 0.42}, 1, 1}}), true},
      {"differentiator22_hz10000",
       problem_of(K::differentiator, 22, 10000,
                  {{{0, 1500}, 1, 1}, {{2000, 2500}, 0, 1}, {{3000, 5000}, 0, 1}})},
      {"hilbert31_hz10000",
       problem_of(K::hilbert, 31, 10000, {{{500, 2000}, 1, 1}, {{2500, 4500}, 1, 3}}), true},
      {"hilbert20_refused", problem_of(K::hilbert, 20, 0, {{{0, 0}, 1, 1}, {{0.1, 0.45}, 1, 1}})},
      {"hilbert31_one_band", problem_of(K::hilbert, 31, 0, {{{0.05, 0.45}, 1, 1}}), true, false},
      {"allpass15_one_band", problem_of(K::multiband, 15, 0, {{{0, 0.5}, 1, 1}}), false, false},
      {"ten_bands128",
       problem_of(K::multiband, 128, 0,
                  {{{0.0, 0.04}, 0, 1},
                   {{0.05, 0.09}, 1, 1},
                   {{0.1, 0.14}, 0, 1},
                   {{0.15, 0.19}, 1, 1},
                   {{0.2, 0.24}, 0, 1},
                   {{0.25, 0.29}, 1, 1},
                   {{0.3, 0.34}, 0, 1},
                   {{0.35, 0.39}, 1, 1},
                   {{0.4, 0.44}, 0, 1},
                   {{0.45, 0.5}, 1, 1}}),
       true, false},
      {"differentiator30_weighted",
       problem_of(K::differentiator, 30, 0, {{{0, 0.2}, 1, 1}, {{0.3, 0.5}, 0, 4}}), false, false},
      {"half_gain25", problem_of(K::multiband, 25, 0, {{{0, 0.1}, 0.5, 1}, {{0.2, 0.5}, 0, 2}}),
       false, false},
  };
}

}  // namespace morvane::testing
