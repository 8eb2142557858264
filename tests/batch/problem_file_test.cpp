// Problem files read into the library's records.
#include "batch/problem_file.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace morvane::batch {
namespace {

// Returns a value, so it cannot use FAIL(), which needs a void function. ADD_FAILURE() marks the
// test as failed and lets it go on with an empty request.
ProblemRequest read_valid(const std::string& text) {
  auto read = read_problem(text);
  if (const auto* issue = std::get_if<ProblemIssue>(&read)) {
    ADD_FAILURE() << issue->message();
    return {};
  }
  return std::get<ProblemRequest>(read);
}

// The second band gives `desired` before `edges` and has no weight: the order of the fields must
// not matter, and the weight becomes 1. The missing sampling rate is read as 0.
TEST(ReadProblem, TakesEveryFieldWithItsDefaults) {
  const ProblemRequest r = read_valid(R"({"kind": "differentiator", "length": 40,
      "bands": [{"edges": [0, 0.3], "desired": 2.5, "weight": 3},
                {"desired": 0, "edges": [0.35, 0.5]}]})");
  EXPECT_FALSE(r.shortest);
  EXPECT_EQ(r.problem.kind, Kind::differentiator);
  EXPECT_EQ(r.problem.length, 40);
  EXPECT_EQ(r.problem.sampling_rate, 0);
  // An ASSERT, because the lines below index the bands and a failed read leaves none.
  ASSERT_EQ(r.problem.bands.size(), 2u);
  EXPECT_EQ(r.problem.bands[0].edges[1], 0.3);
  EXPECT_EQ(r.problem.bands[0].desired, 2.5);
  EXPECT_EQ(r.problem.bands[0].weight, 3.0);
  EXPECT_EQ(r.problem.bands[1].edges[0], 0.35);
  EXPECT_EQ(r.problem.bands[1].weight, 1.0);
}

// The edges stay in Hz as written: 20000 is not divided by the rate of 48000. The kind comes last
// here, after the bands.
TEST(ReadProblem, TakesEdgesInHzAndWholeNumbersWrittenAsReals) {
  const ProblemRequest r = read_valid(R"({"bands": [{"edges": [0, 20000], "desired": 1}],
      "sampling_rate": 48000.0, "length": 33.0, "kind": "hilbert"})");
  EXPECT_EQ(r.problem.kind, Kind::hilbert);
  EXPECT_EQ(r.problem.length, 33);
  EXPECT_EQ(r.problem.sampling_rate, 48000);
  EXPECT_EQ(r.problem.bands[0].edges[1], 20000.0);
}

TEST(ReadProblem, TakesATargetPerBandForTheShortestLength) {
  // The length may come after the bands.
  const ProblemRequest r = read_valid(R"({"kind": "multiband", "bands": [
      {"edges": [0, 0.1], "desired": 1, "ripple_db": 0.5},
      {"edges": [0.15, 0.3], "desired": 0, "attenuation_db": 60},
      {"edges": [0.35, 0.5], "desired": 1, "max_deviation": 0.01}], "length": "shortest"})");
  EXPECT_TRUE(r.shortest);
  ASSERT_EQ(r.targets.size(), 3u);
  // The targets stand in the order of the bands, each with the measure its field name chose and
  // the value as written.
  EXPECT_EQ(r.targets[0].measure, Measure::ripple_db);
  EXPECT_EQ(r.targets[0].value, 0.5);
  EXPECT_EQ(r.targets[1].measure, Measure::attenuation_db);
  EXPECT_EQ(r.targets[2].measure, Measure::max_deviation);
  EXPECT_EQ(r.targets[2].value, 0.01);
}

// The position is expected in the issue's path and the cause in its reason. Both are searched for
// within the parser's own message, which carries a prefix before them and may go on after them.
TEST(ReadProblem, PlacesASyntaxErrorWhereTheParserItselfDoes) {
  for (const char* text : {"{\"kind\": \"hilbert\",\n  \"length\": 24,,\n}",
                           "{\n\n   \"bands\": [1, 2,]}", "{\"kind\": tru}"}) {
    std::string own;
    try {
      const nlohmann::json parsed = nlohmann::json::parse(text);
      // Reached only if a text turns out to be valid; its dump holds no "parse error", so the
      // check below would fail and not pass unnoticed.
      own = parsed.dump();
    } catch (const nlohmann::json::parse_error& e) {
      own = e.what();
    }
    const auto read = read_problem(text);
    ASSERT_TRUE(std::holds_alternative<ProblemIssue>(read));
    const ProblemIssue& issue = std::get<ProblemIssue>(read);
    EXPECT_NE(own.find("parse error at " + issue.path + ": " + issue.reason), std::string::npos)
        << own << "\n"
        << issue.message();
  }
}

// Parsed the default way, the JSON library would keep one of the two values without a word. The
// index counts from 0, so the second band is bands[1], and the repetition is reported although
// that band also lacks `desired`.
TEST(ReadProblem, NamesAFieldTwiceAtAnyDepth) {
  const auto read = read_problem(R"({"kind": "hilbert", "length": 24, "bands": [
      {"edges": [0.1, 0.2], "desired": 1}, {"edges": [0.3, 0.4], "edges": [0.3, 0.45]}]})");
  ASSERT_TRUE(std::holds_alternative<ProblemIssue>(read));
  EXPECT_EQ(std::get<ProblemIssue>(read).message(), "bands[1].edges: appears twice");
}

}  // namespace
}  // namespace morvane::batch
