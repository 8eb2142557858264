// The filter the 16-bit words implement, against the design it comes from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "morvane/design.hpp"
#include "support/problem_cases.hpp"

namespace morvane {
namespace {

using testing::problem_of;
using testing::ProblemCase;

class EveryCaseMeasured : public ::testing::TestWithParam<ProblemCase> {};

// A band that wants a gain where the symmetry forces the response to zero
// (at 0 for an antisymmetric filter, at half the rate for an even symmetric
// or odd antisymmetric one) cannot reach it: the grid stops short of that
// frequency, and the error keeps rising beyond its last point.
bool runs_into_a_forced_zero(const Design& design, std::size_t b) {
  const Band& band = design.problem.bands[b];
  const double rate = design.problem.sampling_rate > 0 ? design.problem.sampling_rate : 1.0;
  const bool zero_at_half = design.antisymmetric == design.odd_length;
  return band.desired != 0.0 && ((design.antisymmetric && band.edges[0] == 0.0) ||
                                 (zero_at_half && band.edges[1] / rate == 0.5));
}

// Measured on the design's own coefficients, the band errors are the band
// deviations the exchange reports, seen also between the grid's points.
TEST_P(EveryCaseMeasured, BandErrorsOfTheCoefficientsAreTheBandDeviations) {
  const Design design = morvane::design(GetParam().problem);
  if (!design.designed() || design.scale == 0.0 || design.ending != Ending::converged) {
    GTEST_SKIP() << "no converged filter to measure";
  }
  const std::vector<double> errors = band_errors(design, design.coefficients);
  ASSERT_EQ(errors.size(), design.bands.size());
  for (std::size_t b = 0; b < errors.size(); ++b) {
    if (runs_into_a_forced_zero(design, b)) continue;
    SCOPED_TRACE(b);
    const double deviation = design.bands[b].deviation;
    EXPECT_GE(errors[b], deviation * 0.999);
    EXPECT_LE(errors[b], deviation * 1.05 + 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(Problems, EveryCaseMeasured, ::testing::ValuesIn(testing::problem_cases()),
                         [](const auto& info) { return info.param.name; });
TEST(GainDb, IsTheMagnitudeOfTheTapsTransferFunction) {
  const std::vector<double> average = {0.5, 0.5};
  EXPECT_DOUBLE_EQ(gain_db({1.0}, 0.3), 0.0);
  EXPECT_DOUBLE_EQ(gain_db(average, 0.0), 0.0);
  EXPECT_NEAR(gain_db(average, 0.25), 20.0 * std::log10(std::sqrt(0.5)), 1e-12);
  // The two taps cancel at half the sampling rate: far below any real gain.
  EXPECT_LT(gain_db(average, 0.5), -250.0);
  EXPECT_EQ(gain_db({0.0, 0.0}, 0.1), -std::numeric_limits<double>::infinity());
}

TEST(QuantisedTaps, ReadEachWordAsAQ15FractionAndTakeTheScaleOut) {
  Design design;
  design.scale = 2.0;
  design.words = {-32768, 16384, 32767, 0, -1};
  EXPECT_EQ(quantised_taps(design),
            (std::vector<double>{-0.5, 0.25, 32767.0 / 65536.0, 0.0, -1.0 / 65536.0}));
  design.scale = 0.0;  // every coefficient zero: nothing to scale back
  EXPECT_EQ(quantised_taps(design), std::vector<double>(5, 0.0));
}

// A design whose coefficients are exactly what the words say: the two
// curves are one, and the words reach the deviation of the coefficients.
TEST(QuantisedResponse, OfWordsThatAreExactIsTheDesignsOwn) {
  Design design =
      morvane::design(problem_of(Kind::multiband, 24, 0, {{{0, 0.08}, 1, 1}, {{0.16, 0.5}, 0, 1}}));
  design.scale = 1.0;
  for (std::size_t k = 0; k < design.words.size(); ++k) {
    design.coefficients[k] = static_cast<double>(design.words[k]) / 32768.0;
  }
  EXPECT_EQ(quantised_taps(design), design.coefficients);
  const std::vector<ResponsePoint> response = dense_response(design);
  ASSERT_EQ(response.size(), static_cast<std::size_t>(kDenseResponsePoints));
  for (const ResponsePoint& point : response) {
    EXPECT_EQ(point.quantised_gain_db, point.gain_db) << point.frequency;
  }
  EXPECT_EQ(band_errors(design, quantised_taps(design)), band_errors(design, design.coefficients));
}

// 127 taps, a passband of 0.02 and a stopband weighted a thousand times: the
// design is 113 dB down, which 16-bit words cannot hold.
TEST(QuantisedResponse, OfALongNarrowBandDesignHasAShallowerStopband) {
  const Design design = morvane::design(
      problem_of(Kind::multiband, 127, 0, {{{0, 0.02}, 1, 1}, {{0.06, 0.5}, 0, 1000}}));
  ASSERT_TRUE(design.designed());
  const BandResult& passband = design.bands[0];
  const BandResult& stopband = design.bands[1];
  EXPECT_LT(stopband.deviation_db, -110.0);
  EXPECT_GT(stopband.quantised_deviation_db, stopband.deviation_db + 10.0);
  EXPECT_NEAR(stopband.quantised_deviation_db, 20.0 * std::log10(stopband.quantised_deviation),
              1e-12);
  EXPECT_NEAR(passband.quantised_deviation_db, passband.deviation_db, 0.5);
  // The table's rows show it too: somewhere in the stopband the words' gain
  // stands well above the design's.
  double largest_rise = 0.0;
  for (const ResponsePoint& point : design.response) {
    if (point.frequency >= 0.06) {
      largest_rise = std::max(largest_rise, point.quantised_gain_db - point.gain_db);
    }
  }
  EXPECT_GT(largest_rise, 10.0);
}

// The rows of the table give the words' gain at the table's frequencies, and
// the dense response both curves from 0 to half the rate.
TEST(QuantisedResponse, RowsAndDenseResponseEvaluateTheSameFilters) {
  const Design design = morvane::design(
      problem_of(Kind::hilbert, 31, 10000, {{{500, 2000}, 1, 1}, {{2500, 4500}, 1, 3}}));
  const std::vector<double> taps = quantised_taps(design);
  ASSERT_EQ(design.response.size(), 101u);
  for (const ResponsePoint& row : design.response) {
    EXPECT_EQ(row.quantised_gain_db, gain_db(taps, row.frequency));
    // The table's own evaluation takes its angles from pi in single
    // precision, which only a gain near a zero of the filter shows.
    if (row.gain_db > -60.0) {
      EXPECT_NEAR(row.gain_db, gain_db(design.coefficients, row.frequency), 1e-4);
    }
  }
  const std::vector<ResponsePoint> dense = dense_response(design, 5);
  ASSERT_EQ(dense.size(), 5u);
  for (std::size_t i = 0; i < dense.size(); ++i) {
    EXPECT_EQ(dense[i].frequency, 0.125 * static_cast<double>(i));
    EXPECT_EQ(dense[i].gain_db, gain_db(design.coefficients, dense[i].frequency));
    EXPECT_EQ(dense[i].quantised_gain_db, gain_db(taps, dense[i].frequency));
  }
  EXPECT_EQ(dense_response(design, 1).size(), 2u);
}

TEST(QuantisedResponse, OfARefusedDesignIsEmpty) {
  const Design refused = morvane::design(
      problem_of(Kind::differentiator, 20, 0, {{{0, 0}, 1, 1}, {{0.1, 0.5}, 1, 1}}));
  ASSERT_FALSE(refused.designed());
  EXPECT_TRUE(dense_response(refused).empty());
  EXPECT_EQ(band_errors(refused, {}), std::vector<double>(2, 0.0));
}

}  // namespace
}  // namespace morvane
