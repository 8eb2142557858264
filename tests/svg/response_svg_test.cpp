// The picture of a response: a well-formed, self-contained SVG document
// whose curves are the library's dense response, point for point.
#include "svg/response_svg.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/problem_cases.hpp"

namespace morvane {
namespace {

using testing::problem_of;
using testing::ProblemCase;

// A vertex in the picture's own coordinates, where y grows downwards.
struct Point {
  double x = 0.0;
  double y = 0.0;
};

// The points of the polyline with this id.
std::vector<Point> polyline(const std::string& svg, const std::string& id) {
  // The search goes line by line, so it needs a polyline's tag, id and points to stand on one line
  // of the document.
  std::istringstream lines(svg);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.starts_with("<polyline") || line.find("id=\"" + id + "\"") == std::string::npos) {
      continue;
    }
    // The 8 is the length of the text points=" and moves the start to the first coordinate.
    const std::size_t from = line.find("points=\"") + 8;
    std::istringstream list(line.substr(from, line.find('"', from) - from));
    std::vector<Point> points;
    Point p;
    // Takes up the comma between x and y; the blanks between pairs are skipped by the stream, and
    // the loop ends when no further pair can be read.
    char comma = 0;
    while (list >> p.x >> comma >> p.y) points.push_back(p);
    return points;
  }
  // An unknown id gives an empty list, which the callers' size assertions turn into a failure.
  return {};
}

// Whether xmllint finds the document well-formed; nothing when xmllint is
// not installed.
std::optional<bool> well_formed(const std::string& svg, const std::string& name) {
  // The caller skips the check when no value comes back, so a machine without xmllint does not
  // fail the test.
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) return std::nullopt;
  // The process id keeps test processes running at the same time from overwriting each other's
  // file.
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("morvane-svg-" + name + "-" + std::to_string(::getpid()));
  // The stream is a temporary that is destroyed at the end of this statement, so the file is
  // flushed and closed before xmllint reads it.
  std::ofstream(file, std::ios::binary) << svg;
  const int status = std::system(("xmllint --noout '" + file.string() + "' 2>/dev/null").c_str());
  std::filesystem::remove(file);
  return status == 0;
}

class EveryPicture : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(EveryPicture, IsWellFormedSelfContainedAndDrawsTheDenseResponse) {
  const Design design = morvane::design(GetParam().problem);
  // A refused design has no coefficients to draw, so the case counts as skipped, not as passed.
  if (!design.designed()) GTEST_SKIP() << "nothing to draw";
  const std::string svg = svg::response_svg(design);

  if (const auto ok = well_formed(svg, GetParam().name)) {
    EXPECT_TRUE(*ok) << svg;
  }
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
  EXPECT_NE(svg.find("version=\"1.1\" width=\"800\" height=\"500\""), std::string::npos);
  // These are the ways in which an SVG could run a script or pull in something from elsewhere;
  // none may occur, not even inside a text.
  for (const char* outside : {"<script", "href", "url(", "@import", "<image", "<foreignObject"}) {
    EXPECT_EQ(svg.find(outside), std::string::npos) << outside;
  }
  const std::string kind = design.problem.kind == Kind::multiband        ? "Multiband filter"
                           : design.problem.kind == Kind::differentiator ? "Differentiator"
                                                                         : "Hilbert transformer";
  EXPECT_NE(svg.find("<title>" + kind + ", length " + std::to_string(design.problem.length)),
            std::string::npos);

  // Each curve has a point per frequency of the dense response, whose y
  // read back through the frame is the gain the library computes (held to
  // the range shown), to the rounding of the coordinates.
  const std::vector<ResponsePoint> response = dense_response(design);
  // The frame is rebuilt from the same design and response, so it holds the mapping needed to turn
  // drawn coordinates back into gains.
  const svg::PlotFrame frame = svg::plot_frame(design, response);
  // If 100 dB were spread over 400 units, each unit would be 0.25 dB, and a point 40 units below
  // the top edge would read 10 dB under db_top.
  const double db_per_unit = (frame.db_top - frame.db_bottom) / frame.height;
  const auto gain_at = [&](double y) { return frame.db_top - (y - frame.top) * db_per_unit; };
  // Minus infinity is clamped to the bottom of the range. A gain that is not a number would pass
  // through clamp unchanged and fail every comparison, so it is mapped to the bottom explicitly.
  const auto shown = [&](double gain) {
    return std::isnan(gain) ? frame.db_bottom : std::clamp(gain, frame.db_bottom, frame.db_top);
  };
  const std::vector<Point> designed = polyline(svg, "design");
  const std::vector<Point> words = polyline(svg, "words");
  // The sizes are asserted, not merely expected, because the loop below indexes both curves by the
  // response's points.
  ASSERT_EQ(designed.size(), static_cast<std::size_t>(kDenseResponsePoints));
  ASSERT_EQ(words.size(), static_cast<std::size_t>(kDenseResponsePoints));
  for (std::size_t i = 0; i < response.size(); ++i) {
    SCOPED_TRACE(i);
    // The axis ends at half the sampling rate, hence the division by 0.5. The tolerance of 0.005
    // is half a step in the second decimal.
    EXPECT_NEAR(designed[i].x, frame.left + frame.width * response[i].frequency / 0.5, 0.005);
    EXPECT_EQ(words[i].x, designed[i].x);
    // The same half step, widened slightly for the arithmetic of reading back, is converted from
    // units to dB.
    EXPECT_NEAR(gain_at(designed[i].y), shown(response[i].gain_db), 0.0051 * db_per_unit);
    EXPECT_NEAR(gain_at(words[i].y), shown(response[i].quantised_gain_db), 0.0051 * db_per_unit);
  }
}

// The case name becomes part of the test name, so GoogleTest needs it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Problems, EveryPicture, ::testing::ValuesIn(testing::problem_cases()),
                         [](const auto& info) { return info.param.name; });

// The frame's range holds the deepest stopband of the design and of its
// words with room below, and its ticks fall where their labels say.
TEST(ResponseSvg, TheGainAxisReachesBelowTheDeepestStopbandAndLabelsItsTicks) {
  // A weight of 1000 on the stopband pushes its deviation far down, which forces the frame to
  // reach well below its usual content.
  const Design design = morvane::design(
      problem_of(Kind::multiband, 127, 0, {{{0, 0.02}, 1, 1}, {{0.06, 0.5}, 0, 1000}}));
  const svg::PlotFrame frame = svg::plot_frame(design, dense_response(design));
  EXPECT_GT(frame.db_top, 0.0);
  // Band 1, counted from zero, is the stopband; at least 20 dB of room must remain under its
  // designed deviation.
  EXPECT_LE(frame.db_bottom, design.bands[1].deviation_db - 20.0);
  EXPECT_LE(frame.db_top - frame.db_bottom, 200.0);
  // Both values must land on the bottom edge, as a coordinate that is not finite could not be
  // drawn.
  EXPECT_EQ(frame.y(-std::numeric_limits<double>::infinity()), frame.top + frame.height);
  EXPECT_EQ(frame.y(std::numeric_limits<double>::quiet_NaN()), frame.top + frame.height);

  const std::string svg = svg::response_svg(design);
  char label[96];
  // The expected label is built from the frame itself, so it moves with the range. It sits 8 units
  // left of the axis, with its baseline 4 units below the height of 0 dB.
  std::snprintf(label, sizeof label, "<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"end\">0</text>",
                frame.left - 8.0, frame.y(0.0) + 4.0);
  EXPECT_NE(svg.find(label), std::string::npos) << label;
  std::snprintf(label, sizeof label,
                "<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\">0.5</text>", frame.x(0.5),
                frame.top + frame.height + 19.0);
  EXPECT_NE(svg.find(label), std::string::npos) << label;
  EXPECT_NE(svg.find("Frequency (fraction of the sampling rate)"), std::string::npos);
  // Where the two curves part, the picture says by how much.
  EXPECT_NE(
      svg.find("Worst stopband attenuation: 113.4 dB designed, 93.9 dB with the 16-bit words"),
      std::string::npos);
}

TEST(ResponseSvg, TheTitleSaysWhatTheWordsReach) {
  const auto subtitle = [](const Problem& problem) {
    const std::string svg = svg::response_svg(morvane::design(problem));
    // The bold title is found first; the text starts after the next line break and runs to the one
    // that follows. The title and the subtitle must therefore stand on consecutive lines.
    const std::size_t line = svg.find('\n', svg.find("font-weight=\"bold\"")) + 1;
    return svg.substr(line, svg.find('\n', line) - line);
  };
  EXPECT_EQ(subtitle(problem_of(Kind::multiband, 11, 0, {{{0, 0.2}, 0, 1}, {{0.3, 0.5}, 0, 1}})),
            "<text x=\"400.00\" y=\"46.00\" text-anchor=\"middle\">Every coefficient is zero: the "
            "filter passes nothing</text>");
  const Design hilbert = morvane::design(problem_of(Kind::hilbert, 31, 0, {{{0.05, 0.45}, 1, 1}}));
  // The only band here has a desired value of 1, so there is no stopband attenuation to report and
  // the subtitle gives the deviation instead.
  EXPECT_NE(subtitle(hilbert.problem).find("Largest band deviation: "), std::string::npos);
}

// Words that are the coefficients exactly draw one curve over the other.
TEST(ResponseSvg, ExactWordsDrawTheSameCurveAsTheDesign) {
  Design design = morvane::design(
      problem_of(Kind::multiband, 33, 8000, {{{0, 1000}, 1, 1}, {{1500, 4000}, 0, 1}}));
  // The scale and the coefficients have to change together. With a scale of 1, a word of 16384
  // stands for exactly 16384 / 32768 = 0.5, so quantising loses nothing.
  design.scale = 1.0;
  for (std::size_t k = 0; k < design.words.size(); ++k) {
    design.coefficients[k] = static_cast<double>(design.words[k]) / 32768.0;
  }
  const std::string svg = svg::response_svg(design);
  const std::vector<Point> designed = polyline(svg, "design");
  const std::vector<Point> words = polyline(svg, "words");
  ASSERT_EQ(designed.size(), static_cast<std::size_t>(kDenseResponsePoints));
  ASSERT_EQ(words.size(), designed.size());
  for (std::size_t i = 0; i < designed.size(); ++i) {
    // Equality is exact here: both curves come from the same numbers and must give the same
    // printed coordinates.
    EXPECT_EQ(words[i].x, designed[i].x);
    EXPECT_EQ(words[i].y, designed[i].y);
  }
  EXPECT_NE(svg.find("Frequency (Hz)"), std::string::npos);
  // The last tick is half the sampling rate of 8000 Hz.
  EXPECT_NE(svg.find(">4000</text>"), std::string::npos);
}

}  // namespace
}  // namespace morvane
