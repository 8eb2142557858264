#pragma once

#include "engine/dense_grid.hpp"
#include "engine/impulse_response.hpp"
#include "entry/design_problem.hpp"
#include "entry/table.hpp"
#include "text/report_writer.hpp"

namespace morvane {

// Completes the mirror half of the impulse response from C(1..M):
// C(N + 1 - j) = C(j) for a symmetric filter, -C(j) for an antisymmetric one.
void complete_mirror_half(const DesignProblem& problem, const SymmetryCase& symmetry,
                          Coefficients& c);

// The title block and the listing of the unscaled impulse response, which
// completes the mirror half of C first.
void write_impulse_response(text::ReportWriter& writer, const DesignProblem& problem,
                            const SymmetryCase& symmetry, Coefficients& c);

// The two figures printed per band, held in single precision as printed.
struct BandDeviations {
  Table<float, kBandCapacity> deviation;     // deviation / weight(j)
  Table<float, kBandCapacity> deviation_db;  // 20 log10 of it; multiband filters only, else 0
};

// Per band j = 1 .. band_count: the weighted deviation of the design divided
// by the band's weight. A band deviation of zero or below has no dB value and
// gets a non-finite one, which the report shows as asterisks; so does a
// weight of zero.
BandDeviations band_deviations(const DesignProblem& problem, double deviation);

// One block per band: edges (in the unit they were entered in), slope or
// weighting, and the deviation reached.
void write_band_table(text::ReportWriter& writer, const DesignProblem& problem, double deviation);

}  // namespace morvane
