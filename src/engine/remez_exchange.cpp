#include "engine/remez_exchange.hpp"

#include <algorithm>
#include <cmath>

namespace morvane {
namespace {

using Work = Table<double, kTermCapacity>;

// The polynomial of degree M - 1 in x = cos(2 pi f) that takes the values
// y(1..M+1) at the abscissae x(1..M+1), in barycentric form.
struct Interpolant {
  int m = 0;  // term count M
  Work x;     // abscissae of the extremal set; x(M+2) is the sentinel in the final stage
  Work b;     // barycentric weights
  Work y;     // values at the abscissae

  // The weight of abscissa k: the reciprocal of the product of 2 (x(k) - x(i))
  // over every other abscissa i. The factors are taken with a stride (every
  // stride-th abscissa, then the next residue class, ...) so that the running
  // product stays in range for many terms.
  double barycentric_weight(int k, int stride) const {
    double d = 1.0;
    for (int g = 1; g <= stride; ++g) {
      for (int i = g; i <= m + 1; i += stride) {
        if (i != k) d = 2.0 * d * (x(k) - x(i));
      }
    }
    return 1.0 / d;
  }

  // The value at abscissa xf. No abscissa is tested for equality with xf.
  double at_abscissa(double xf) const {
    double numerator = 0.0;
    double denominator = 0.0;
    for (int j = 1; j <= m + 1; ++j) {
      const double z = b(j) / (xf - x(j));
      numerator = numerator + z * y(j);
      denominator = denominator + z;
    }
    return numerator / denominator;
  }

  // The value at normalised frequency f.
  double interpolate_at(double f) const { return at_abscissa(std::cos(two_pi_single * f)); }
};

class Exchange {
 public:
  Exchange(const SymmetryCase& symmetry, const DenseGrid& grid, const DesignProblem& problem)
      : grid_(grid), problem_(problem), m_(symmetry.term_count), n_(grid.point_count) {
    poly_.m = m_;
    // The abscissa of every grid point is the same cosine at each evaluation,
    // so it is taken once per design.
    for (int l = 1; l <= n_; ++l) abscissa_(l) = std::cos(two_pi_single * grid_.frequency(l));
  }

  ExchangeResult run() {
    result_.extremals = initial_extremal_set(n_, m_);
    double previous_deviation = -1.0;
    for (;;) {
      e()(m_ + 2) = n_ + 1;
      if (result_.iterations + 1 > iteration_limit) {
        result_.ending = ExchangeEnding::iteration_limit;
        break;
      }
      result_.iterations += 1;
      interpolate();
      if (delta_ < previous_deviation) {
        result_.ending = ExchangeEnding::deviation_fell;
        break;
      }
      previous_deviation = delta_;
      if (sweep_and_end_searches()) {
        result_.ending = ExchangeEnding::converged;
        break;
      }
    }
    result_.deviation = delta_;
    final_stage();
    return result_;
  }

 private:
  Table<std::int32_t, kTermCapacity>& e() { return result_.extremals; }

  // The interpolant through the extremal set whose weighted error alternates
  // with equal magnitude delta, and the sign nu that puts the error at the
  // first extremal at nu * delta.
  void interpolate() {
    for (int j = 1; j <= m_ + 1; ++j) poly_.x(j) = abscissa_(e()(j));
    const int stride = (m_ - 1) / stride_divisor + 1;
    for (int j = 1; j <= m_ + 1; ++j) poly_.b(j) = poly_.barycentric_weight(j, stride);

    double numerator = 0.0;
    double denominator = 0.0;
    double sigma = 1.0;
    for (int j = 1; j <= m_ + 1; ++j) {
      const int k = e()(j);
      numerator = numerator + poly_.b(j) * grid_.target(k);
      denominator = denominator + sigma * poly_.b(j) / grid_.weighting(k);
      sigma = -sigma;
    }
    delta_ = numerator / denominator;
    nu_ = delta_ > 0.0 ? -1.0 : 1.0;
    delta_ = -nu_ * delta_;

    sigma = 1.0;
    for (int j = 1; j <= m_ + 1; ++j) {
      const int k = e()(j);
      poly_.y(j) = grid_.target(k) + nu_ * sigma * delta_ / grid_.weighting(k);
      sigma = -sigma;
    }
    error_generation_ += 1;
  }

  // The weighted error E(l) of the current interpolant at grid point l. The
  // interpolant does not change during a pass, so a value once formed is kept
  // for the rest of the pass.
  double error(int l) {
    if (error_stamp_(l) != error_generation_) {
      error_(l) = (poly_.at_abscissa(abscissa_(l)) - grid_.target(l)) * grid_.weighting(l);
      error_stamp_(l) = error_generation_;
    }
    return error_(l);
  }

  // Moves each extremal to the nearby point of largest weighted error of its
  // sign, then looks for one more extremal below the first or above the
  // last. Returns true when nothing moved and no end candidate was found.
  bool sweep_and_end_searches() {
    auto& ext = e();
    double s = -nu_;  // sign of the extremal being searched
    double r = 0.0;   // reference magnitude a point has to beat
    auto improving = [&](int l) { return s * error(l) - r > 0.0; };

    int kl = 0;       // floor: points at or below kl are not searched
    int c = 0;        // extremals moved so far
    int k1 = ext(1);  // bounds of the end searches, as the sweep found them
    int kn = ext(m_ + 1);
    double m1 = 0.0;  // reference magnitude left by extremal 1
    double mn = 0.0;  // and by extremal M + 1

    enum class Move { none, climb, descend };
    for (int j = 1; j <= m_ + 1; ++j) {
      // Extremal j: its ceiling (for j = M + 1 the sentinel), its sign, and
      // the deviation as the magnitude to beat.
      const int ku = ext(j + 1);
      int l = ext(j) + 1;
      s = -s;
      if (j == 2) m1 = r;
      r = delta_;

      Move move = Move::none;
      if (l < ku && improving(l)) {
        move = Move::climb;
      } else {
        // Look below, one point only once an extremal has moved, otherwise
        // down to the floor.
        l = ext(j) - 1;
        for (;;) {
          if (l <= kl) {
            // Nothing better below. Before any extremal has moved, look
            // further up, past the neighbour already tried.
            if (c == 0) {
              for (l = ext(j) + 2; l < ku; ++l) {
                if (improving(l)) {
                  move = Move::climb;
                  break;
                }
              }
            }
            break;
          }
          if (improving(l)) {
            move = Move::descend;
            break;
          }
          if (c > 0) break;
          l = l - 1;
        }
      }

      switch (move) {
        case Move::climb:  // up while the error keeps growing; settle on the last point
          do {
            r = s * error(l);
            l = l + 1;
          } while (l < ku && improving(l));
          ext(j) = l - 1;
          kl = l - 1;
          c = c + 1;
          break;
        case Move::descend:  // down likewise; the old place becomes the floor
          do {
            r = s * error(l);
            l = l - 1;
          } while (l > kl && improving(l));
          kl = ext(j);
          ext(j) = l + 1;
          c = c + 1;
          break;
        case Move::none:
          kl = ext(j);
          break;
      }
    }
    mn = r;

    // End searches, for an extremal of the opposite sign below the first one
    // or above the last one; either has to beat the magnitude it would
    // displace by the end-search factor.
    k1 = std::min(k1, ext(1));
    kn = std::max(kn, ext(m_ + 1));
    const double sn = s;

    int low = 0;
    s = -nu_;
    r = mn * end_search_factor;
    for (int l = 1; l < k1; ++l) {
      if (improving(l)) {
        do {
          r = s * error(l);
          l = l + 1;
        } while (l < k1 && improving(l));
        low = l - 1;
        if (r > m1) m1 = r;
        break;
      }
    }

    int high = 0;
    s = -sn;
    r = m1 * end_search_factor;
    for (int l = n_; l > kn; --l) {
      if (improving(l)) {
        do {
          r = s * error(l);
          l = l - 1;
        } while (l > kn && improving(l));
        high = l + 1;
        break;
      }
    }

    if (high > 0) {  // the first extremal is dropped; a low candidate is discarded
      for (int j = 1; j <= m_; ++j) ext(j) = ext(j + 1);
      ext(m_ + 1) = high;
      return false;
    }
    if (low > 0) {  // the last extremal is dropped
      for (int j = m_; j >= 1; --j) ext(j + 1) = ext(j);
      ext(1) = low;
      return false;
    }
    return c == 0;
  }

  // Samples the last interpolant at M nodes equally spaced in angle and turns
  // the samples into cosine coefficients. When the problem does not span
  // 0 to 0.5 the nodes are spread over the grid's own range instead and the
  // series found in the mapped variable is re-expressed in x.
  void final_stage() {
    Work& a = result_.cosine_coefficients;
    const double cn = static_cast<double>(2 * m_ - 1);
    const double node_step = 1.0 / cn;
    poly_.x(m_ + 2) = sentinel_abscissa;

    const bool whole_range =
        (problem_.edges(1) == 0.0 && problem_.edges(2 * problem_.band_count) == 0.5) || m_ <= 3;
    double aa = 0.0;
    double bb = 0.0;
    if (!whole_range) {
      const double xa = std::cos(two_pi_single * grid_.frequency(1));
      const double xb = std::cos(two_pi_single * grid_.frequency(n_));
      aa = 2.0 / (xa - xb);
      bb = -(xa + xb) / (xa - xb);
    }

    Work v;
    int l = 1;
    for (int k = 1; k <= m_; ++k) {
      double ft = static_cast<double>(k - 1) * node_step;
      double xt = std::cos(two_pi_single * ft);
      if (!whole_range) {
        xt = (xt - bb) / aa;
        ft = std::acos(xt) / two_pi_single;
      }
      // Walk down the extremal abscissae (descending in x) to the first one
      // at or below xt; a node within the tolerance of an extremal takes its
      // value. The scan stops at the sentinel in any case.
      for (;;) {
        const double xe = poly_.x(l);
        if (xt > xe) {
          v(k) = xt - xe < sampling_tolerance ? poly_.y(l) : poly_.interpolate_at(ft);
          break;
        }
        if (xt <= xe && xe - xt < sampling_tolerance) {
          v(k) = poly_.y(l);
          break;
        }
        if (l == m_ + 2) {  // only NaN abscissae get here
          v(k) = poly_.interpolate_at(ft);
          break;
        }
        l = l + 1;
      }
      if (l > 1) l = l - 1;
    }

    // Inverse discrete cosine transform of the samples.
    const double angle_step = two_pi_single / cn;
    for (int j = 1; j <= m_; ++j) {
      double sum = 0.0;
      for (int k = 1; k <= m_ - 1; ++k) {
        sum = sum + v(k + 1) * std::cos(static_cast<double>(k) *
                                        (static_cast<double>(j - 1) * angle_step));
      }
      a(j) = v(1) + 2.0 * sum;
    }
    for (int j = 2; j <= m_; ++j) a(j) = 2.0 * a(j) / cn;
    a(1) = a(1) / cn;

    if (!whole_range) change_of_variable(a, v, aa, bb);

    if (m_ <= 3) {
      a(m_ + 1) = 0.0;
      a(m_ + 2) = 0.0;
    }
  }

  // Re-expresses the series in u = aa x + bb as a series in x itself (M >= 4).
  // t is the sample array, no longer needed.
  void change_of_variable(Work& a, Work& t, double aa, double bb) {
    Work p;
    Work q;
    const int m = m_;
    p(1) = 2.0 * a(m) * bb + a(m - 1);
    p(2) = 2.0 * aa * a(m);
    q(1) = a(m - 2) - a(m);
    for (int j = 2; j <= m - 1; ++j) {
      if (j == m - 1) {
        aa = aa / 2.0;
        bb = bb / 2.0;
      }
      p(j + 1) = 0.0;
      for (int k = 1; k <= j; ++k) {
        t(k) = p(k);
        p(k) = 2.0 * bb * t(k);
      }
      p(2) = p(2) + 2.0 * aa * t(1);
      for (int k = 1; k <= j - 1; ++k) p(k) = p(k) + q(k) + aa * t(k + 1);
      for (int k = 3; k <= j + 1; ++k) p(k) = p(k) + aa * t(k - 1);
      if (j != m - 1) {
        for (int k = 1; k <= j; ++k) q(k) = -t(k);
        q(1) = q(1) + a(m - 1 - j);
      }
    }
    for (int j = 1; j <= m; ++j) a(j) = p(j);
  }

  const DenseGrid& grid_;
  const DesignProblem& problem_;
  const int m_;
  const int n_;

  ExchangeResult result_;
  Interpolant poly_;
  double delta_ = 0.0;
  double nu_ = 1.0;

  Table<double, kGridCapacity> abscissa_;
  Table<double, kGridCapacity> error_;
  Table<int, kGridCapacity> error_stamp_;
  int error_generation_ = 0;
};

}  // namespace

Table<std::int32_t, kTermCapacity> initial_extremal_set(int point_count, int term_count) {
  Table<std::int32_t, kTermCapacity> e;
  const double rho = static_cast<double>(point_count - 1) / static_cast<double>(term_count);
  for (int j = 1; j <= term_count; ++j) {
    e(j) = static_cast<std::int32_t>(static_cast<double>(j - 1) * rho + 1.0);
  }
  e(term_count + 1) = point_count;
  return e;
}

ExchangeResult run_exchange(const SymmetryCase& symmetry, const DenseGrid& grid,
                            const DesignProblem& problem) {
  Exchange exchange(symmetry, grid, problem);
  return exchange.run();
}

}  // namespace morvane
