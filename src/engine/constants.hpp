#pragma once

namespace morvane {

// pi and 2 pi rounded to single precision and carried as doubles. Every sine,
// cosine and arc cosine of the design takes its angle from one of these; the
// exact pi is used nowhere, so sin(two_pi_single * 0.5) is -8.742278e-08.
inline constexpr double pi_single = 3.1415927410125732;
inline constexpr double two_pi_single = 6.2831854820251465;

// Grid points per cosine term and per half of the sampling rate.
inline constexpr int grid_density = 16;

// A differentiator band whose slope is below this (1e-4 in single precision)
// keeps a constant weight instead of one inversely proportional to f.
inline constexpr double slope_weight_threshold = 9.999999747378752e-05;

// The exchange gives up after this many interpolations.
inline constexpr int iteration_limit = 25;

// An extra extremal beyond either end of the set must beat the reference
// magnitude by this factor (1.00001 in single precision).
inline constexpr double end_search_factor = 1.0000100135803223;

// A sample node this close to an extremal abscissa takes the extremal's
// value instead of an interpolated one (1e-6 in single precision).
inline constexpr double sampling_tolerance = 9.999999974752427e-07;

// Abscissa of the sentinel that ends the scan over the extremals when the
// interpolant is sampled; it lies below every cosine.
inline constexpr double sentinel_abscissa = -2.0;

// The barycentric products take every stride-th abscissa in turn, the stride
// growing by one for each further 15 terms.
inline constexpr int stride_divisor = 15;

// Capacities of the engine's fixed tables.
inline constexpr int kGridCapacity = 1060;
inline constexpr int kTermCapacity = 135;

}  // namespace morvane
