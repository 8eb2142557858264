// Thousands of random problems, as the entry dialogue would hand them over,
// through the design and the whole report. Each one ends either in a complete
// report or in the refusal message; none takes more than 25 iterations, none
// prints "nan" or "inf", and asterisks stand only where a value has no finite
// rendering that the report allows: the gain of a response point where the
// filter is exactly zero, the dB figure of a band deviation that is zero or
// negative, and a scaling gain too wide for its field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/problem_report.hpp"
#include "engine/design.hpp"
#include "report/fixed_point.hpp"
#include "report/impulse_report.hpp"
#include "response/response_table.hpp"
#include "text/console_input.hpp"
#include "text/report_writer.hpp"
#include "text/sink.hpp"

namespace morvane {
namespace {

constexpr std::uint64_t kSeed = 20240611;
constexpr int kProblems = 3000;
constexpr int kIterationLimit = 25;
constexpr std::string_view kRefusal = " ***  THIS PROBLEM CANNOT BE DESIGNED  ***";
constexpr std::string_view kEndOfOutput = " END OF OUTPUT";
constexpr std::string_view kConvergenceFailure = "*******FAILURE TO CONVERGE********";

// Takes only the raw numbers of the 64-bit Mersenne twister, whose sequence
// the language fixes, so that the problems are the same with every standard
// library (its distributions are not fixed).
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : engine_(seed) {}
  // 0 .. n - 1.
  int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  bool chance(int percent) { return below(100) < percent; }
  // [0, 1).
  double unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  // Log-uniform in [lo, hi].
  double log_between(double lo, double hi) { return lo * std::pow(hi / lo, unit()); }

 private:
  std::mt19937_64 engine_;
};

struct SoakCase {
  DesignProblem problem;
  std::string plot_answer;
};

// Non-decreasing normalised edges in 0 .. 0.5: plain random ones, or ones
// on a coarse step so that equal and touching edges, 0 and 0.5 come often.
std::vector<double> random_edges(Draw& draw, int count) {
  const int style = draw.below(3);
  std::vector<double> edges(static_cast<std::size_t>(count));
  for (double& e : edges) {
    if (style == 0) e = 0.5 * draw.unit();
    if (style == 1) e = 0.05 * draw.between(0, 10);
    if (style == 2) e = 0.01 * draw.between(0, 50);
    e = std::min(e, 0.5);
  }
  std::sort(edges.begin(), edges.end());
  for (int i = 1; i + 1 < count; i += 2) {
    // The next band starts where this one ends.
    if (draw.chance(20))
      edges[static_cast<std::size_t>(i + 1)] = edges[static_cast<std::size_t>(i)];
  }
  for (int i = 0; i + 1 < count; i += 2) {
    // A band of zero width.
    if (draw.chance(8)) edges[static_cast<std::size_t>(i + 1)] = edges[static_cast<std::size_t>(i)];
  }
  return edges;
}

SoakCase random_case(Draw& draw) {
  SoakCase soak;
  DesignProblem& p = soak.problem;
  p.kind = draw.between(1, 3);
  p.length = draw.between(3, kLargestFilterLength);
  p.band_count = draw.between(2, 5);
  const int edge_count = 2 * p.band_count;
  std::vector<double> edges = random_edges(draw, edge_count);
  p.edge_unit = draw.chance(70) ? kNormalisedEdges : kEdgesInHz;
  p.sampling_rate = 1;
  if (p.edge_unit == kEdgesInHz) {
    // Typed in Hz with three decimals, then divided by the rate as the
    // dialogue does. The rate stays where the report's Hz columns can show
    // half of it.
    p.sampling_rate = static_cast<std::int32_t>(std::llround(draw.log_between(1.0, 1.0e8)));
    const double rate = p.sampling_rate;
    for (double& e : edges) {
      double typed = std::round(e * rate * 1000.0) / 1000.0;
      if (typed / rate > 0.5) typed = rate / 2.0;
      e = typed / rate;
    }
  }
  for (int i = 1; i <= edge_count; ++i) p.edges(i) = edges[static_cast<std::size_t>(i - 1)];
  if (p.kind == kMultibandFilter) p.edges(edge_count) = 0.5;
  for (int b = 1; b <= p.band_count; ++b) {
    p.desired(b) = draw.chance(50) ? 1.0 : 0.0;
    if (p.kind == kDifferentiator) {
      p.weight(b) = 1.0;
    } else if (draw.chance(4)) {
      p.weight(b) = 0.0;
    } else {
      const double w = draw.log_between(0.01, 100.0);
      p.weight(b) = draw.chance(5) ? -w : w;
    }
  }
  soak.plot_answer = draw.chance(50) ? "1\n" : "0\n";
  return soak;
}

std::string describe(const SoakCase& soak, int index) {
  const DesignProblem& p = soak.problem;
  std::ostringstream text;
  text.precision(17);
  text << "problem " << index << " of seed " << kSeed << ": kind " << p.kind << ", N " << p.length
       << ", rate " << p.sampling_rate << ", edges";
  for (int i = 1; i <= 2 * p.band_count; ++i) text << ' ' << p.edges(i);
  text << ", desired";
  for (int b = 1; b <= p.band_count; ++b) text << ' ' << p.desired(b);
  text << ", weights";
  for (int b = 1; b <= p.band_count; ++b) text << ' ' << p.weight(b);
  return text.str();
}

bool shows_nan_or_inf(std::string_view text) {
  for (std::size_t at = 0; at + 3 <= text.size(); ++at) {
    const char a = static_cast<char>(text[at] | 0x20);
    const char b = static_cast<char>(text[at + 1] | 0x20);
    const char c = static_cast<char>(text[at + 2] | 0x20);
    if ((a == 'n' && b == 'a' && c == 'n') || (a == 'i' && b == 'n' && c == 'f')) return true;
  }
  return false;
}

std::vector<std::string> file_lines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// What the design gave, worked out beside the report, to judge its text.
struct Expected {
  DesignOutcome design;
  CoefficientScaling scaling;
  Coefficients scaled;
  BandDeviations bands;
};

// Lines whose asterisks are decoration, a plot's marks, or a field that has
// no finite value to show. Empty when the line is in order, else why not.
class AsteriskCheck {
 public:
  AsteriskCheck(const DesignProblem& problem, const Expected& expected)
      : problem_(problem), expected_(expected) {}

  std::string judge(const std::string& line) {
    track(line);
    if (line.find('*') == std::string::npos) return {};
    if (line == std::string(70, '*') || line.find("IMPULSE RESPONSE *****") != std::string::npos ||
        line.find(kRefusal.substr(1)) != std::string::npos ||
        line.find(kConvergenceFailure) != std::string::npos ||
        line.find("***  THE DETAILED PLOT WAS NOT CHOSEN ***") != std::string::npos) {
      return {};
    }
    if (line.size() > 10 && line[9] == ']') {
      // A plot row: marks between the brackets, labels outside.
      const std::size_t right = line.rfind('[');
      if (line.substr(0, 9).find('*') == std::string::npos &&
          (right == std::string::npos || line.substr(right).find('*') == std::string::npos)) {
        return {};
      }
      return "asterisks in a plot label";
    }
    if (table_row_ > 0 && line.size() >= 15 && line.ends_with(std::string(15, '*')) &&
        line.substr(0, line.size() - 15).find('*') == std::string::npos) {
      const double gain =
          response_gain_db(problem_, expected_.design.symmetry, expected_.scaled,
                           expected_.scaling.scale_gain_db, response_frequency(table_row_));
      if (std::isinf(gain) && gain < 0.0) {
        ++zero_gains;
        return {};
      }
      return "a response gain of asterisks where the filter is not zero";
    }
    if (line.find("GAIN DEVIATION IN DB IS") != std::string::npos) {
      if (band_ >= 1 && !(expected_.bands.deviation(band_) > 0.0f)) {
        ++undefined_db;
        return {};
      }
      return "a dB deviation of asterisks for a positive band deviation";
    }
    if (line.find("FILTER'S GAIN =") != std::string::npos) {
      const double gain = expected_.scaling.scale_gain_db;
      if (std::isfinite(gain) && (gain >= 999.995 || gain <= -99.995)) {
        ++wide_scaling_gains;
        return {};
      }
      return "a scaling gain of asterisks that fits its field";
    }
    return "asterisks in a field that must show a number";
  }

  // The asterisk fields let through, by their reason.
  int zero_gains = 0;
  int undefined_db = 0;
  int wide_scaling_gains = 0;

 private:
  // Which band block and which response table row the line is in.
  void track(const std::string& line) {
    if (line.starts_with("  BAND") && line.size() >= 9) band_ = std::atoi(line.c_str() + 6);
    if (line.find("FILTER GAIN") != std::string::npos) {
      table_state_ = 1;
      return;
    }
    if (table_state_ == 1 && line.find("(dB)") != std::string::npos) {
      table_state_ = 2;
      return;
    }
    table_row_ = 0;
    if (table_state_ == 2 && !line.empty()) {
      table_row_ = ++rows_seen_;
      if (rows_seen_ == kResponsePoints) table_state_ = 3;
    }
  }

  const DesignProblem& problem_;
  const Expected& expected_;
  int band_ = 0;
  int table_state_ = 0;
  int rows_seen_ = 0;
  int table_row_ = 0;
};

struct Tally {
  int designed = 0;
  int zero_scale = 0;
  int refused[5] = {};
  int endings[3] = {};
  int convergence_messages = 0;
  // Problems whose report shows asterisk fields, by their reason.
  int with_zero_gains = 0;
  int with_undefined_db = 0;
  int with_wide_scaling_gain = 0;
};

TEST(EngineSoak, RandomProblemsEndInAReportOrARefusal) {
  Draw draw(kSeed);
  Tally tally;
  int failing = 0;
  for (int index = 1; index <= kProblems && failing < 20; ++index) {
    const SoakCase soak = random_case(draw);
    const DesignProblem& problem = soak.problem;
    SCOPED_TRACE(describe(soak, index));
    const int failures_before =
        ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();

    Expected expected;
    expected.design = design_filter(problem);
    const DesignOutcome& d = expected.design;
    if (d.exchange_ran) {
      EXPECT_LE(d.exchange.iterations, kIterationLimit);
      ++tally.endings[static_cast<int>(d.exchange.ending)];
    }
    if (d.refusal == Refusal::none) {
      expected.scaling = coefficient_scaling(d.symmetry, d.c);
      expected.scaled = d.c;
      scale_coefficients(d.symmetry, expected.scaling, expected.scaled);
      expected.bands = band_deviations(problem, d.exchange.deviation);
    }

    text::StringSink console;
    text::StringSink error;
    text::MemoryFileSystem files;
    text::ReportWriter writer(console, error, files);
    ASSERT_TRUE(writer.open_file("out"));
    std::istringstream answers(soak.plot_answer);
    text::ConsoleInput input(answers, writer, /*input_is_terminal=*/false);
    ProblemReport report;
    report.design_and_report(writer, input, problem);
    writer.close_file();
    const std::string& file = *files.contents("out");

    EXPECT_FALSE(shows_nan_or_inf(file));
    EXPECT_FALSE(shows_nan_or_inf(console.bytes()));
    EXPECT_EQ(error.bytes(), "");
    const bool convergence_message = file.find(kConvergenceFailure) != std::string::npos;
    EXPECT_EQ(convergence_message,
              d.exchange_ran && d.exchange.ending == ExchangeEnding::deviation_fell);
    tally.convergence_messages += convergence_message ? 1 : 0;

    const bool refused = file.find(kRefusal) != std::string::npos;
    EXPECT_EQ(refused, d.refusal != Refusal::none);
    if (d.refusal != Refusal::none) {
      ++tally.refused[static_cast<int>(d.refusal)];
      EXPECT_EQ(file.find(kEndOfOutput), std::string::npos);
    } else if (expected.scaling.scale == 0.0) {
      ++tally.zero_scale;
      EXPECT_NE(file.find("   SCALE = "), std::string::npos);
      EXPECT_EQ(file.find(kEndOfOutput), std::string::npos);
    } else {
      ++tally.designed;
      EXPECT_NE(file.find(kEndOfOutput), std::string::npos);
    }

    AsteriskCheck asterisks(problem, expected);
    for (const std::string& line : file_lines(file)) {
      EXPECT_EQ(asterisks.judge(line), "") << line;
    }
    tally.with_zero_gains += asterisks.zero_gains > 0 ? 1 : 0;
    tally.with_undefined_db += asterisks.undefined_db > 0 ? 1 : 0;
    tally.with_wide_scaling_gain += asterisks.wide_scaling_gains > 0 ? 1 : 0;

    const int failures_after =
        ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    if (failures_after != failures_before) ++failing;
  }
  ASSERT_LT(failing, 20) << "stopped after 20 failing problems";

  std::ostringstream summary;
  summary << kProblems << " problems: " << tally.designed << " designed, " << tally.zero_scale
          << " with every coefficient zero, refused: " << tally.refused[1] << " zero weight, "
          << tally.refused[2] << " band 1 ending at zero, " << tally.refused[3]
          << " too few grid points, " << tally.refused[4]
          << " breakdown; exchange endings: " << tally.endings[0] << " converged, "
          << tally.endings[1] << " deviation fell (" << tally.convergence_messages << " messages), "
          << tally.endings[2] << " iteration limit; asterisk fields: " << tally.with_zero_gains
          << " with a zero response point, " << tally.with_undefined_db
          << " with a band deviation of zero or below, " << tally.with_wide_scaling_gain
          << " with a scaling gain too wide";
  std::cout << "[ soak     ] " << summary.str() << '\n';
  RecordProperty("designed", tally.designed);
  RecordProperty("zero_scale", tally.zero_scale);
  RecordProperty("refused",
                 tally.refused[1] + tally.refused[2] + tally.refused[3] + tally.refused[4]);
  RecordProperty("converged", tally.endings[0]);
  RecordProperty("deviation_fell", tally.endings[1]);
  RecordProperty("iteration_limit", tally.endings[2]);
}

}  // namespace
}  // namespace morvane
