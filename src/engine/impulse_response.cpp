#include "engine/impulse_response.hpp"

namespace morvane {

Coefficients impulse_response(const SymmetryCase& symmetry, const ExchangeResult& result) {
  const Table<double, kTermCapacity>& a = result.cosine_coefficients;
  const int m = symmetry.term_count;
  Coefficients c;

  // For small M some of these steps write the same entry; the later one wins.
  if (!symmetry.antisymmetric) {
    if (symmetry.odd_length) {  // N = 2M - 1, the middle tap is C(M)
      for (int j = 1; j <= m - 1; ++j) c(j) = 0.5 * a(m + 1 - j);
      c(m) = a(1);
    } else {  // N = 2M
      c(1) = 0.25 * a(m);
      for (int j = 2; j <= m - 1; ++j) c(j) = 0.25 * (a(m + 1 - j) + a(m + 2 - j));
      c(m) = 0.5 * a(1) + 0.25 * a(2);
    }
  } else {
    if (symmetry.odd_length) {  // N = 2M + 1, the middle tap C(M + 1) is zero
      c(1) = 0.25 * a(m);
      if (m >= 2) c(2) = 0.25 * a(m - 1);
      for (int j = 3; j <= m - 1; ++j) c(j) = 0.25 * (a(m + 1 - j) - a(m + 3 - j));
      c(m) = 0.5 * a(1) - 0.25 * a(3);
      c(m + 1) = 0.0;
    } else {  // N = 2M
      c(1) = 0.25 * a(m);
      for (int j = 2; j <= m - 1; ++j) c(j) = 0.25 * (a(m + 1 - j) - a(m + 2 - j));
      c(m) = 0.5 * a(1) - 0.25 * a(2);
    }
  }
  return c;
}

}  // namespace morvane
