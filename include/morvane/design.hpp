#pragma once

// The design engine as a library: describe a problem as a plain record, get
// back the optimal linear-phase FIR filter with everything the interactive
// report shows. The numbers are those of the interactive program to the last
// bit: both run the same stages on the same values.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace morvane {

// The version of the library and of its programs, "major.minor.patch".
const char* version();

enum class Kind {
  multiband = 1,       // passbands and stopbands
  differentiator = 2,  // a response rising with frequency: desired is the slope
  hilbert = 3,         // a 90 degree phase shifter
};

inline constexpr int kShortestLength = 3;
inline constexpr int kLongestLength = 128;
inline constexpr int kMostBands = 10;

// The kind as a problem file names it: "multiband", "differentiator",
// "hilbert".
const char* kind_name(Kind kind);

struct Band {
  // Low and high edge: fractions of the sampling rate (0 to 0.5), or Hz when
  // the problem has a sampling rate. Bands never overlap and come in
  // ascending order.
  std::array<double, 2> edges{};
  // The gain (multiband filter, Hilbert transformer) or the slope
  // (differentiator) wanted in the band.
  double desired = 0.0;
  // The relative weight of the band's ripple; positive.
  double weight = 1.0;
};

struct Problem {
  Kind kind = Kind::multiband;
  int length = 0;  // kShortestLength to kLongestLength coefficients
  // 0: the edges are fractions of the sampling rate. A positive whole number
  // of Hz: the edges are in Hz.
  int sampling_rate = 0;
  std::vector<Band> bands;  // 1 to kMostBands
};

// A rule the problem breaks: where ("bands[1].edges[0]", counting from 0)
// and why ("0.6 is above 0.5").
struct ProblemIssue {
  std::string path;
  std::string reason;
  std::string message() const { return path + ": " + reason; }
};

class InvalidProblem : public std::invalid_argument {
 public:
  explicit InvalidProblem(ProblemIssue issue)
      : std::invalid_argument(issue.message()), issue_(std::move(issue)) {}
  const ProblemIssue& issue() const { return issue_; }

 private:
  ProblemIssue issue_;
};

// The first rule the problem breaks, in the order of its fields, or nothing
// when it can be handed to design().
std::optional<ProblemIssue> check_problem(const Problem& problem);

enum class Ending {
  converged,        // the extremal set settled
  deviation_fell,   // the deviation fell between two iterations (rounding): the
                    // filter may be right all the same, check its response
  iteration_limit,  // the exchange stopped after its largest number of iterations
};

// Problems the engine declines to design.
enum class RefusalCause {
  none,
  zero_weight,
  band_one_ends_at_zero,  // differentiator, Hilbert transformer: the first band ends at 0
  too_few_grid_points,    // the bands hold fewer grid points than the length needs
  breakdown,              // the exchange broke down on coinciding frequencies or overflow
};

struct BandResult {
  // The weighted deviation of the design divided by the band's weight: the
  // largest error of the band's gain (relative to the slope for a
  // differentiator band with a slope). Held in single precision, as the
  // report prints it.
  double deviation = 0.0;
  // 20 log10(deviation) for a multiband filter; not a number for the others.
  double deviation_db = 0.0;
  // The same two for the filter the 16-bit words implement (quantised_taps()),
  // as band_errors() measures them. Rounding the coefficients to words can
  // only be seen here: a deep stopband is often shallower in 16 bits.
  double quantised_deviation = 0.0;
  double quantised_deviation_db = 0.0;
};

struct ResponsePoint {
  double frequency = 0.0;  // fraction of the sampling rate, 0 to 0.5
  double gain_db = 0.0;    // of the unscaled filter; minus infinity at an exact zero
  // Of the filter the 16-bit words implement, in the same terms (the scale
  // taken back out).
  double quantised_gain_db = 0.0;
};

struct Design {
  // The problem as it was designed: for a multiband filter the last band
  // always reaches half the sampling rate.
  Problem problem;

  RefusalCause refusal = RefusalCause::none;
  int refused_band = 0;        // for zero_weight and band_one_ends_at_zero, counting from 1
  std::string refusal_reason;  // one sentence, empty when nothing was refused
  bool designed() const { return refusal == RefusalCause::none; }

  bool antisymmetric = false;  // differentiator and Hilbert transformer: C(N+1-j) = -C(j)
  bool odd_length = false;
  int term_count = 0;  // independent coefficients

  bool exchange_ran = false;
  Ending ending = Ending::converged;
  int iterations = 0;
  double deviation = 0.0;  // the weighted deviation

  // The rest is empty when the design was refused.
  std::vector<BandResult> bands;
  std::vector<double> coefficients;  // the impulse response C(1) .. C(N), unscaled
  // The common factor that takes the largest coefficient to the edge of the
  // 16-bit fractional range, and its gain in dB. 0 and 0 when every
  // coefficient is zero.
  double scale = 0.0;
  double scale_gain_db = 0.0;
  // The 16-bit two's complement words of C(1) .. C(N) times the scale.
  std::vector<std::int16_t> words;
  // The response at 101 points from 0 to half the sampling rate: gain_db as
  // the interactive report's table has it, quantised_gain_db by gain_db()
  // below.
  std::vector<ResponsePoint> response;
};

// Designs the filter. Throws InvalidProblem when check_problem() finds a
// fault; a problem the engine declines comes back with its refusal.
Design design(const Problem& problem);

// The report of the problem exactly as the interactive program writes it into
// its output file, from the first line after the entry to the closing line,
// with CR LF line ends. `detailed_plot` chooses the detailed plot. Throws
// InvalidProblem as design() does.
std::string report(const Problem& problem, bool detailed_plot = false);

// The filter the 16-bit words implement, in the terms of the unscaled
// design: each word's two's complement value read as a Q15 fraction (divided
// by 32768), then divided by the scale. Every tap is zero when the design has
// no scale. A positive coefficient becomes its word by a factor of 32767, a
// negative one by 32768, so even without rounding these taps are not quite
// the coefficients.
std::vector<double> quantised_taps(const Design& design);

// The gain in dB, at `frequency` (a fraction of the sampling rate), of the
// filter with these taps: 20 log10 |sum of taps[k] exp(-j 2 pi frequency k)|.
// Minus infinity where the taps cancel exactly.
double gain_db(const std::vector<double>& taps, double frequency);

// The largest error of the filter with these taps in each band of the
// design's problem, measured as the band deviations of the design are: the
// error from the desired response (relative to it for a differentiator band
// with a slope) at frequencies four times as close as the design's grid.
// The error includes any departure from the design's linear phase. For the
// design's own coefficients it comes out at or a little above the band
// deviations (by about 1% of them): it also looks between the grid's points.
std::vector<double> band_errors(const Design& design, const std::vector<double>& taps);

// Points of dense_response() unless asked otherwise.
inline constexpr int kDenseResponsePoints = 1025;

// The response of the design (gain_db, from its coefficients) and of its
// words (quantised_gain_db, from quantised_taps()) by gain_db() at `points`
// frequencies evenly spaced from 0 to half the sampling rate, both ends
// included. Empty for a refused design; at least 2 points.
std::vector<ResponsePoint> dense_response(const Design& design, int points = kDenseResponsePoints);

// A requirement on one band, for the search of the shortest filter.
enum class Measure {
  max_deviation,   // the largest error, linear
  ripple_db,       // passband ripple, peak to peak: 20 log10((1 + d) / (1 - d))
  attenuation_db,  // stopband attenuation: -20 log10(d)
};

// The measure as a problem file names the target: "max_deviation",
// "ripple_db", "attenuation_db".
const char* measure_name(Measure measure);

struct Target {
  Measure measure = Measure::max_deviation;
  double value = 0.0;
};

// The largest deviation d that meets the target.
double target_deviation(const Target& target);
// A deviation expressed in the target's measure (for the ripple and the
// attenuation in dB).
double in_measure(Measure measure, double deviation);

// The first rule the problem and its targets break (one target per band; a
// ripple for a band with a gain, an attenuation for a band of gain 0). The
// problem's length and weights are not looked at.
std::optional<ProblemIssue> check_targets(const Problem& problem,
                                          const std::vector<Target>& targets);

struct ShortestDesign {
  // A length met every target. When none did, `design` is the best one found
  // (the smallest deviation), or a refusal when every length was refused.
  bool found = false;
  int lengths_designed = 0;
  std::vector<double> target_deviations;  // per band, from its target
  // Its problem carries the chosen length and the weights that follow from
  // the targets: the largest target deviation divided by the band's own.
  Design design;
};

// Designs every admissible length from kShortestLength upward and returns the
// shortest whose exchange converged and whose every band meets its target.
// An even length is not admissible for a multiband filter whose last band has
// a gain: such a filter has a zero at half the sampling rate. Throws
// InvalidProblem when check_targets() or check_problem() finds a fault.
ShortestDesign design_shortest(const Problem& problem, const std::vector<Target>& targets);

}  // namespace morvane
