#pragma once

#include <cstdint>

#include "entry/table.hpp"

namespace morvane {

// The kind of filter, numbered as on the option menu. It is held as a plain
// 32-bit integer because the menu reads its answer straight into it, and an
// answer out of range stays there until the question is answered again.
using FilterKind = std::int32_t;
inline constexpr FilterKind kMultibandFilter = 1;
inline constexpr FilterKind kDifferentiator = 2;
inline constexpr FilterKind kHilbertTransformer = 3;

inline constexpr int kLargestFilterLength = 128;
inline constexpr int kEdgeCapacity = 20;
inline constexpr int kBandCapacity = 10;

inline constexpr std::int32_t kNormalisedEdges = 1;
inline constexpr std::int32_t kEdgesInHz = 2;

// One entered design problem. It lives for the whole run: each problem
// overwrites its fields, and a field that an empty entry leaves alone keeps
// the value an earlier problem gave it (zero before the first one).
struct DesignProblem {
  FilterKind kind = 0;
  std::int32_t length = 0;
  std::int32_t band_count = 0;
  std::int32_t edge_unit = 0;
  std::int32_t sampling_rate = 0;
  Table<double, kEdgeCapacity> edges;    // normalised to the sampling rate
  Table<double, kBandCapacity> desired;  // 1 passband, 0 stopband; a slope for a differentiator
  Table<double, kBandCapacity> weight;   // the relative ripple weight of each band
};

}  // namespace morvane
