#pragma once

#include <array>
#include <cstddef>

#include "morvane/design.hpp"

namespace morvane::api {

// What a band of a design asks of the magnitude at frequency f (a fraction
// of the sampling rate), and the range the band's deviation d allows it: for
// a differentiator band with a slope the error is relative to f, so the range
// widens with it.
struct BandLimits {
  double desired = 0.0;
  double low = 0.0;
  double high = 0.0;
};
BandLimits band_limits(const Design& design, std::size_t band, double f, double deviation);

// The frequency range of band `band` in fractions of the sampling rate.
std::array<double, 2> band_range(const Design& design, std::size_t band);

// Fills in the quantised fields of the bands and of the response rows.
void add_quantised_response(Design& design);

}  // namespace morvane::api
