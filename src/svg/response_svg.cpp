/*
 * Draws the magnitude response of a design and of its 16-bit words as an SVG document held in one
 * string. response_svg gets the response points, has plot_frame choose the ranges and tick steps,
 * and then passes one Picture and that frame through the drawing functions. PlotFrame turns
 * frequencies and gains into picture coordinates, while Picture appends markup in the order of the
 * calls. That order matters, because SVG paints later elements over earlier ones: shading comes
 * first, then axes, limits and curves.
 */
#include "svg/response_svg.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "api/quantised.hpp"

namespace morvane::svg {
namespace {

// Colours: the design dark blue over the words' wider orange, so that where
// the two agree the design shows with an orange edge.
constexpr const char* kDesignColour = "#1c4e9c";
constexpr const char* kWordsColour = "#f08c00";
constexpr const char* kPassbandFill = "#e2f1df";
constexpr const char* kStopbandFill = "#f9e1e1";
constexpr const char* kLimitColour = "#4d4d4d";
constexpr const char* kGridColour = "#d9d9d9";

// std::to_chars writes a decimal point whatever the locale, which SVG attributes need; a decimal
// comma would break the coordinate lists.
std::string fixed(double value, int decimals) {
  char text[48];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return std::string(text, result.ptr);
}

std::string coordinate(double value) { return fixed(value, 2); }

// A tick label: the shortest form of the value once the rounding of
// step * k is taken off.
std::string tick_label(double value) {
  // Six decimals are kept: 3 * 0.05 comes out as 0.15000000000000002 and would otherwise be
  // printed in full instead of as 0.15.
  value = std::round(value * 1e6) / 1e6;
  if (value == 0.0) value = 0.0;  // no "-0"
  char text[48];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// A band that wants no response: a stopband of a multiband filter, or a
// band of slope or gain 0 of the other kinds.
bool is_stopband(const Design& design, std::size_t band) {
  return design.problem.bands[band].desired == 0.0;
}

// A magnitude of 0 gives minus infinity. plot_frame leaves such values out of its range, and
// PlotFrame::y puts them on the bottom edge.
double db(double magnitude) { return 20.0 * std::log10(magnitude); }

// The step from 1, 2, 2.5 or 5 times a power of ten that cuts `span` into
// at most `most` intervals.
double nice_step(double span, int most) {
  // Starts at the power of ten at or below the ideal step. A span of 4000 with at most 12
  // intervals starts at 100, where 100, 200 and 250 give too many intervals and 500 gives 8. A
  // span of 9000 fails even with 500, so the next power gives 1000. The span must be positive,
  // which plot_frame ensures by passing half a positive rate.
  double power = std::pow(10.0, std::floor(std::log10(span / most)));
  for (;;) {
    for (const double m : {1.0, 2.0, 2.5, 5.0}) {
      if (span / (m * power) <= most + 1e-9) return m * power;
    }
    power *= 10.0;
  }
}

// The worst stopband deviation of the design and of its words, or of every
// band when the filter has no stopband.
struct Worst {
  bool stopbands = false;
  bool bands_wanting_gain = false;
  double design = 0.0;
  double words = 0.0;
};

// Takes two passes, because whether a band counts in the maximum depends on whether there is a
// stopband anywhere. With a passband deviation of 0.01 and a stopband deviation of 0.001 the
// result is 0.001; without the stopband it would be 0.01.
Worst worst_bands(const Design& design) {
  Worst worst;
  for (std::size_t b = 0; b < design.bands.size(); ++b) {
    worst.stopbands |= is_stopband(design, b);
    worst.bands_wanting_gain |= !is_stopband(design, b);
  }
  for (std::size_t b = 0; b < design.bands.size(); ++b) {
    if (worst.stopbands && !is_stopband(design, b)) continue;
    worst.design = std::max(worst.design, static_cast<double>(design.bands[b].deviation));
    worst.words = std::max(worst.words, design.bands[b].quantised_deviation);
  }
  return worst;
}

// Collects the body of the document as text. Words and attributes are inserted as they stand, so
// callers must pass text without bare angle brackets or ampersands.
class Picture {
 public:
  void element(const std::string& element, const std::string& attributes) {
    text_ += "<" + element + " " + attributes + "/>\n";
  }
  void label(double x, double y, const std::string& anchor, const std::string& words,
             const std::string& style = "") {
    text_ += "<text x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\" text-anchor=\"" +
             anchor + "\"" + (style.empty() ? "" : " " + style) + ">" + words + "</text>\n";
  }
  void line(double x1, double y1, double x2, double y2, const std::string& style) {
    element("line", "x1=\"" + coordinate(x1) + "\" y1=\"" + coordinate(y1) + "\" x2=\"" +
                        coordinate(x2) + "\" y2=\"" + coordinate(y2) + "\" " + style);
  }
  void rect(double x, double y, double width, double height, const std::string& style) {
    element("rect", "x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\" width=\"" +
                        coordinate(width) + "\" height=\"" + coordinate(height) + "\" " + style);
  }
  void polyline(const std::vector<std::array<double, 2>>& points, const std::string& style) {
    std::string list;
    for (const auto& [x, y] : points) {
      if (!list.empty()) list += ' ';
      list += coordinate(x) + "," + coordinate(y);
    }
    // Without fill="none" SVG would fill the area enclosed by the curve with black.
    element("polyline", "points=\"" + list + "\" fill=\"none\" " + style);
  }
  std::string text() const { return text_; }

 private:
  std::string text_;
};

std::string stroke(const char* colour, double width, const std::string& more = "") {
  return "stroke=\"" + std::string(colour) + "\" stroke-width=\"" + fixed(width, 1) + "\"" +
         (more.empty() ? "" : " " + more);
}

std::string title_of(const Design& design) {
  // The numeric value of the kind is the index, so the entries must stay in the order of the
  // enumerators.
  static const char* const kKindText[] = {"", "Multiband filter", "Differentiator",
                                          "Hilbert transformer"};
  std::string title = std::string(kKindText[static_cast<int>(design.problem.kind)]) + ", length " +
                      std::to_string(design.problem.length);
  if (design.problem.sampling_rate > 0) {
    title += ", sampling rate " + std::to_string(design.problem.sampling_rate) + " Hz";
  }
  return title;
}

std::string significant(double value, int digits) {
  char text[48];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
  return std::string(text, result.ptr);
}

std::string subtitle_of(const Design& design) {
  if (design.scale == 0.0) return "Every coefficient is zero: the filter passes nothing";
  const Worst worst = worst_bands(design);
  if (worst.stopbands) {
    // Attenuation is the negated gain: a deviation of 0.001 is -60 dB and reads as 60.0 dB.
    return "Worst stopband attenuation: " + fixed(-db(worst.design), 1) + " dB designed, " +
           fixed(-db(worst.words), 1) + " dB with the 16-bit words";
  }
  return "Largest band deviation: " + significant(worst.design, 4) + " designed, " +
         significant(worst.words, 4) + " with the 16-bit words";
}

void draw_bands(Picture& picture, const PlotFrame& frame, const Design& design) {
  for (std::size_t b = 0; b < design.bands.size(); ++b) {
    const auto [lo, hi] = api::band_range(design, b);
    picture.rect(
        frame.x(lo), frame.top, frame.x(hi) - frame.x(lo), frame.height,
        "fill=\"" + std::string(is_stopband(design, b) ? kStopbandFill : kPassbandFill) + "\"");
  }
}

// Each band's limits as its deviation sets them: sampled along the band,
// since a differentiator's grow with the frequency. A lower limit of zero
// (every stopband) has no place on a dB scale.
void draw_limits(Picture& picture, const PlotFrame& frame, const Design& design) {
  constexpr int kSteps = 64;
  for (std::size_t b = 0; b < design.bands.size(); ++b) {
    const auto [lo, hi] = api::band_range(design, b);
    std::vector<std::array<double, 2>> low;
    std::vector<std::array<double, 2>> high;
    for (int i = 0; i <= kSteps; ++i) {
      const double f = lo + (hi - lo) * static_cast<double>(i) / kSteps;
      const api::BandLimits limits = api::band_limits(design, b, f, design.bands[b].deviation);
      high.push_back({frame.x(f), frame.y(db(limits.high))});
      // The logarithm needs a positive limit, so other points are left out. The lower line is
      // drawn only if at least two points remain.
      if (limits.low > 0.0) low.push_back({frame.x(f), frame.y(db(limits.low))});
    }
    const std::string style = stroke(kLimitColour, 1.0, "stroke-dasharray=\"5 3\"");
    picture.polyline(high, style);
    if (low.size() > 1) picture.polyline(low, style);
  }
}

void draw_axes(Picture& picture, const PlotFrame& frame, const Design& design) {
  const double right = frame.left + frame.width;
  const double bottom = frame.top + frame.height;
  const std::string grid = stroke(kGridColour, 1.0);
  const std::string tick = stroke("#000000", 1.0);
  // The ticks fall on the multiples of the step within the range.
  const double first = frame.db_step * std::floor(frame.db_top / frame.db_step);
  for (double level = first; level >= frame.db_bottom - 1e-9; level -= frame.db_step) {
    const double y = frame.y(level);
    picture.line(frame.left, y, right, y, grid);
    picture.line(frame.left - 5.0, y, frame.left, y, tick);
    picture.label(frame.left - 8.0, y + 4.0, "end", tick_label(level));
  }
  const double half = 0.5 * frame.rate;
  // Each tick is computed from k, so errors do not add up, and the small tolerance keeps the tick
  // at half the rate. At 8000 Hz with a step of 500 there are nine ticks, 0 to 4000; frame.x wants
  // fractions, hence the division by the rate.
  for (int k = 0; k * frame.frequency_step <= half * (1.0 + 1e-9); ++k) {
    const double value = k * frame.frequency_step;
    const double x = frame.x(value / frame.rate);
    picture.line(x, frame.top, x, bottom, grid);
    picture.line(x, bottom, x, bottom + 5.0, tick);
    picture.label(x, bottom + 19.0, "middle", tick_label(value));
  }
  // Drawn after the grid so that the black border covers the grey lines that fall on the edges.
  picture.rect(frame.left, frame.top, frame.width, frame.height,
               "fill=\"none\" " + stroke("#000000", 1.0));
  picture.label(frame.left + frame.width / 2.0, kPictureHeight - 12.0, "middle",
                design.problem.sampling_rate > 0 ? "Frequency (Hz)"
                                                 : "Frequency (fraction of the sampling rate)");
  const double middle = frame.top + frame.height / 2.0;
  // The rotation centre must equal the label's own position, 18 and middle; otherwise the turned
  // text would swing away from the axis.
  picture.label(18.0, middle, "middle", "Magnitude (dB)",
                "transform=\"rotate(-90 18 " + coordinate(middle) + ")\"");
}

void draw_legend(Picture& picture, const PlotFrame& frame, const Design& design) {
  const double y = frame.top - 14.0;
  double x = frame.left;
  // Both helpers advance the shared x by `room`, so the order of the calls is the order from left
  // to right. The five entries take 612 units at most, within the plot's width of 704. An entry
  // left out lets the next one move up.
  const auto swatch_line = [&](const std::string& style, const std::string& words, double room) {
    picture.line(x, y - 4.0, x + 26.0, y - 4.0, style);
    picture.label(x + 32.0, y, "start", words);
    x += room;
  };
  const auto swatch_box = [&](const char* fill, const std::string& words, double room) {
    picture.rect(x, y - 10.0, 26.0, 12.0, "fill=\"" + std::string(fill) + "\"");
    picture.label(x + 32.0, y, "start", words);
    x += room;
  };
  swatch_line(stroke(kDesignColour, 1.5), "Design", 100.0);
  swatch_line(stroke(kWordsColour, 3.0), "16-bit words", 136.0);
  swatch_line(stroke(kLimitColour, 1.0, "stroke-dasharray=\"5 3\""), "Deviation reached", 170.0);
  const Worst worst = worst_bands(design);
  if (worst.bands_wanting_gain) swatch_box(kPassbandFill, "Passband", 106.0);
  if (worst.stopbands) swatch_box(kStopbandFill, "Stopband", 100.0);
}

}  // namespace

// With the frame from plot_frame, frequency 0 lies at 72 and 0.5 at 776.
double PlotFrame::x(double frequency) const { return left + width * frequency / 0.5; }

double PlotFrame::y(double gain) const {
  // This must come before the clamp, which would hand a NaN through unchanged.
  if (std::isnan(gain)) gain = db_bottom;
  gain = std::clamp(gain, db_bottom, db_top);
  // SVG's y grows downwards, so the highest gain gets the smallest y. For a range of 10 to -80 dB,
  // -35 dB lies halfway down, at 84 + 352 / 2 = 260.
  return top + height * (db_top - gain) / (db_top - db_bottom);
}

PlotFrame plot_frame(const Design& design, const std::vector<ResponsePoint>& response) {
  PlotFrame frame;
  frame.left = 72.0;
  frame.top = 84.0;
  frame.width = kPictureWidth - frame.left - 24.0;
  frame.height = kPictureHeight - frame.top - 64.0;

  double highest = -std::numeric_limits<double>::infinity();
  for (const ResponsePoint& point : response) {
    for (const double gain : {point.gain_db, point.quantised_gain_db}) {
      // An infinite gain, as at an exact zero of the response, must not set the range. If no gain
      // is finite, 0 dB stands in as the highest.
      if (std::isfinite(gain)) highest = std::max(highest, gain);
    }
  }
  if (!std::isfinite(highest)) highest = 0.0;
  // Leaves at least 2 dB of room and rounds up to a multiple of ten: a highest gain of 0.1 dB
  // gives 10, one of 9 dB gives 20.
  frame.db_top = 10.0 * std::ceil((highest + 2.0) / 10.0);
  // Well below the deepest stopband of the design or of its words, or 60 dB
  // of the response when there is none; at least 40 dB and at most 200 dB.
  const Worst worst = worst_bands(design);
  double lowest = frame.db_top - 60.0;
  if (worst.stopbands) {
    // The smaller deviation is the deeper stopband: 0.0001 is -80 dB, which puts the bottom near
    // -100 dB. A deviation of 0 has no finite level, so the 60 dB default stays.
    const double deepest = db(std::min(worst.design, worst.words));
    if (std::isfinite(deepest)) lowest = deepest - 20.0;
  }
  frame.db_bottom = 10.0 * std::floor(lowest / 10.0);
  // Both bounds are multiples of ten, as db_top is, so the bottom edge remains one too.
  frame.db_bottom = std::clamp(frame.db_bottom, frame.db_top - 200.0, frame.db_top - 40.0);
  const double span = frame.db_top - frame.db_bottom;
  frame.db_step = span <= 80.0 ? 10.0 : span <= 160.0 ? 20.0 : 40.0;

  // Without a sampling rate the axis shows fractions: half of 1.0 in at most 12 intervals gives
  // ticks every 0.05.
  frame.rate = design.problem.sampling_rate > 0 ? design.problem.sampling_rate : 1.0;
  frame.frequency_step = nice_step(0.5 * frame.rate, 12);
  return frame;
}

std::string response_svg(const Design& design) {
  const std::vector<ResponsePoint> response = dense_response(design);
  const PlotFrame frame = plot_frame(design, response);
  const std::string title = title_of(design);

  const std::string width = fixed(kPictureWidth, 0);
  const std::string height = fixed(kPictureHeight, 0);
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
      width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
      "\" font-family=\"sans-serif\" font-size=\"12\">\n<title>" + title + "</title>\n";
  Picture picture;
  // A white ground goes in first; after the other elements it would hide them.
  picture.element("rect", "width=\"100%\" height=\"100%\" fill=\"#ffffff\"");
  picture.label(kPictureWidth / 2.0, 26.0, "middle", title,
                "font-size=\"17\" font-weight=\"bold\"");
  picture.label(kPictureWidth / 2.0, 46.0, "middle", subtitle_of(design));
  draw_bands(picture, frame, design);
  draw_axes(picture, frame, design);
  draw_limits(picture, frame, design);
  std::vector<std::array<double, 2>> designed;
  std::vector<std::array<double, 2>> words;
  for (const ResponsePoint& point : response) {
    designed.push_back({frame.x(point.frequency), frame.y(point.gain_db)});
    words.push_back({frame.x(point.frequency), frame.y(point.quantised_gain_db)});
  }
  // The wider curve of the words has to come before the narrower one of the design, or it would
  // cover it wherever the two agree.
  picture.polyline(words, "id=\"words\" " + stroke(kWordsColour, 3.0, "stroke-linejoin=\"round\""));
  picture.polyline(designed,
                   "id=\"design\" " + stroke(kDesignColour, 1.5, "stroke-linejoin=\"round\""));
  draw_legend(picture, frame, design);
  return head + picture.text() + "</svg>\n";
}

}  // namespace morvane::svg
