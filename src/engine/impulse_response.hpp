#pragma once

#include "engine/constants.hpp"
#include "engine/dense_grid.hpp"
#include "engine/remez_exchange.hpp"
#include "entry/table.hpp"

namespace morvane {

// The impulse response C(1..N). The engine fills the independent half.
using Coefficients = Table<double, kTermCapacity>;

// Turns the cosine coefficients a(1..M) into C(1..M) so that the filter's
// amplitude is Q(f) A(f); for an odd antisymmetric filter it also writes the
// zero middle tap C(M + 1). The mirror half C(N + 1 - j) is left to the
// coefficient listing.
Coefficients impulse_response(const SymmetryCase& symmetry, const ExchangeResult& result);

}  // namespace morvane
