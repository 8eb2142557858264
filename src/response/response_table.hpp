#pragma once

#include "engine/dense_grid.hpp"
#include "engine/impulse_response.hpp"
#include "entry/design_problem.hpp"
#include "entry/table.hpp"
#include "text/report_writer.hpp"

namespace morvane {

// Points of the response, from 0 to half the sampling rate.
inline constexpr int kResponsePoints = 101;

// The spacing of the response points: 0.01 / 2 in single precision, carried
// as a double.
inline constexpr double response_step = 0.004999999888241291;

// The response of one design problem, as its table prints it.
struct FrequencyResponse {
  Table<double, kResponsePoints> frequency;  // normalised: (i - 1) * response_step
  Table<double, kResponsePoints> gain_db;    // of the unscaled filter; minus infinity at a zero
};

// The normalised frequency of response point i (1..101).
double response_frequency(int point);

// The gain in dB at the normalised frequency f of the filter whose
// independent taps C(1..M) are `scaled_c`, less `scale_gain_db`, the gain
// that the scaling of those taps added. Where the taps cancel exactly the
// result is minus infinity.
double response_gain_db(const DesignProblem& problem, const SymmetryCase& symmetry,
                        const Coefficients& scaled_c, double scale_gain_db, double f);

// Evaluates the 101 points and writes the table (console then file), each
// row as soon as its point is evaluated.
FrequencyResponse write_response_table(text::ReportWriter& writer, const DesignProblem& problem,
                                       const SymmetryCase& symmetry, const Coefficients& scaled_c,
                                       double scale_gain_db);

}  // namespace morvane
