#include "api/quantised.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "api/engine_problem.hpp"
#include "engine/dense_grid.hpp"

namespace morvane {
namespace {

struct Complex {
  double re = 0.0;
  double im = 0.0;
};

// sum of taps[k] exp(-j 2 pi f k), by Horner's rule on exp(-j 2 pi f) from
// the last tap down.
Complex transfer(const std::vector<double>& taps, double f) {
  const double angle = 2.0 * std::numbers::pi * f;
  const double w_re = std::cos(angle);
  const double w_im = -std::sin(angle);
  Complex sum;
  for (auto tap = taps.rbegin(); tap != taps.rend(); ++tap) {
    const double re = sum.re * w_re - sum.im * w_im;
    const double im = sum.re * w_im + sum.im * w_re;
    sum = {re + *tap, im};
  }
  return sum;
}

// The transfer function with the linear phase of a filter of this length
// taken out: real for a symmetric filter, imaginary for an antisymmetric one.
Complex zero_phase(const std::vector<double>& taps, double f) {
  const Complex h = transfer(taps, f);
  const double angle = std::numbers::pi * f * static_cast<double>(taps.size() - 1);
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return {h.re * c - h.im * s, h.re * s + h.im * c};
}

// The engine's grid spacing for this design: the error is sampled four times
// as densely, and the antisymmetric cases keep the same distance from the
// frequencies where their response must vanish.
double engine_spacing(const Design& design) {
  return 0.5 / static_cast<double>(grid_density * design.term_count);
}

}  // namespace

namespace api {

std::array<double, 2> band_range(const Design& design, std::size_t band) {
  const double rate = design.problem.sampling_rate > 0 ? design.problem.sampling_rate : 1.0;
  const Band& b = design.problem.bands[band];
  return {b.edges[0] / rate, b.edges[1] / rate};
}

BandLimits band_limits(const Design& design, std::size_t band, double f, double deviation) {
  const DesignProblem engine = engine_problem(design.problem);
  const int b = static_cast<int>(band) + 1;
  const double desired = desired_value(engine, f, b);
  // The error the band allows is its deviation divided by its relative
  // weight at f.
  const double allowed = deviation * engine.weight(b) / WATE(engine, f, b);
  const double magnitude = std::fabs(desired);
  return {magnitude, std::max(0.0, magnitude - allowed), magnitude + allowed};
}

void add_quantised_response(Design& design) {
  const std::vector<double> taps = quantised_taps(design);
  const std::vector<double> errors = band_errors(design, taps);
  for (std::size_t b = 0; b < design.bands.size(); ++b) {
    BandResult& band = design.bands[b];
    band.quantised_deviation = errors[b];
    band.quantised_deviation_db = design.problem.kind == Kind::multiband
                                      ? 20.0 * std::log10(errors[b])
                                      : std::numeric_limits<double>::quiet_NaN();
  }
  for (ResponsePoint& point : design.response) {
    point.quantised_gain_db = gain_db(taps, point.frequency);
  }
}

}  // namespace api

std::vector<double> quantised_taps(const Design& design) {
  std::vector<double> taps;
  for (const std::int16_t word : design.words) {
    taps.push_back(design.scale == 0.0 ? 0.0 : static_cast<double>(word) / 32768.0 / design.scale);
  }
  return taps;
}

double gain_db(const std::vector<double>& taps, double frequency) {
  const Complex h = transfer(taps, frequency);
  return 20.0 * std::log10(std::hypot(h.re, h.im));
}

std::vector<double> band_errors(const Design& design, const std::vector<double>& taps) {
  std::vector<double> errors(design.problem.bands.size(), 0.0);
  if (!design.designed() || taps.empty()) return errors;
  const DesignProblem engine = api::engine_problem(design.problem);
  const double spacing = engine_spacing(design);
  const double step = spacing / 4.0;
  for (std::size_t band = 0; band < errors.size(); ++band) {
    auto [lo, hi] = api::band_range(design, band);
    if (design.antisymmetric) lo = std::max(lo, spacing);
    if (design.antisymmetric == design.odd_length) hi = std::min(hi, 0.5 - spacing);
    if (lo > hi) continue;
    const int b = static_cast<int>(band) + 1;
    const int intervals = std::max(1, static_cast<int>(std::ceil((hi - lo) / step)));
    double largest = 0.0;
    for (int i = 0; i <= intervals; ++i) {
      const double f = lo + (hi - lo) * static_cast<double>(i) / static_cast<double>(intervals);
      // An antisymmetric filter's response is j times its amplitude.
      const Complex z = zero_phase(taps, f);
      const Complex amplitude = design.antisymmetric ? Complex{z.im, -z.re} : z;
      const double error = std::hypot(amplitude.re - desired_value(engine, f, b), amplitude.im) *
                           WATE(engine, f, b) / engine.weight(b);
      largest = std::max(largest, error);
    }
    errors[band] = largest;
  }
  return errors;
}

std::vector<ResponsePoint> dense_response(const Design& design, int points) {
  std::vector<ResponsePoint> response;
  if (!design.designed() || design.coefficients.empty()) return response;
  points = std::max(points, 2);
  const std::vector<double> taps = quantised_taps(design);
  for (int i = 0; i < points; ++i) {
    const double f = 0.5 * static_cast<double>(i) / static_cast<double>(points - 1);
    response.push_back({f, gain_db(design.coefficients, f), gain_db(taps, f)});
  }
  return response;
}

}  // namespace morvane
