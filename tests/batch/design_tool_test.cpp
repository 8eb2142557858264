// The batch tool on whole problem files: each output form against the
// library and the recorded sessions, and the problem as designed read back.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "batch/tool_support.hpp"
#include "morvane/design.hpp"
#include "report/fixed_point.hpp"
#include "support/problem_cases.hpp"
#include "svg/response_svg.hpp"

namespace morvane {
namespace {

using Json = nlohmann::ordered_json;
using testing::ProblemCase;
using testing::run_tool;
using testing::ScratchDirectory;

// Compares doubles by their 64 bits instead of by value, so a test using it demands the exact
// number back. Under ==, 0.0 equals -0.0 and a NaN differs from itself; by bits the two zeros
// differ and a NaN matches a NaN of the same pattern.
std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// Writes a library Problem as the JSON text the tool reads, so that one problem can go both to the
// tool through a file and straight to design() or report(). Doubles survive the trip because
// nlohmann prints enough digits to read the same value back, and the exact comparisons below
// depend on that.
std::string problem_file_text(const Problem& problem) {
  Json bands = Json::array();
  for (const Band& band : problem.bands) {
    // The nested braces become an object because each inner pair starts with a string. The two
    // edges start with a number, so they become an array, for example [0,0.08].
    bands.push_back({{"edges", {band.edges[0], band.edges[1]}},
                     {"desired", band.desired},
                     {"weight", band.weight}});
  }
  Json json = {{"kind", kind_name(problem.kind)}, {"length", problem.length}};
  // A rate of 0 means that none is given. It has to be left out, as the tool refuses a written
  // "sampling_rate": 0 as not positive.
  if (problem.sampling_rate > 0) json["sampling_rate"] = problem.sampling_rate;
  json["bands"] = bands;
  return json.dump();
}

// The report of the problem a recorded session entered as its `index`-th
// (from 0): from the first line after the entry to the closing line.
struct RecordedProblem {
  // Names the directory under MORVANE_FIXTURES whose out.txt holds the session. It is also part of
  // the test's name, so it keeps to letters, digits and underscores.
  const char* fixture;
  int index;
  // The same problem as a file for the tool, since the session itself took it as typed entries.
  const char* problem;
  // Adds --detailed-plot to the run. It has to match what the session chose, or the bytes differ.
  bool detailed_plot;
};

// Cuts one problem's part out of a session by collecting where each title begins, adding the end
// of the file as a last bound, and taking the text between two neighbouring bounds. With two
// titles there are three bounds, so indexes 0 and 1 give a part and index 2 gives the placeholder
// text.
std::string recorded_problem_part(const std::string& file, int index) {
  const std::string header = "                   ***   START OF THE NEXT FILTER PROBLEM   ***";
  std::vector<std::size_t> starts;
  // Each search resumes one byte past the last title found; starting at the same byte would find
  // that title again and not end.
  for (std::size_t at = file.find(header); at != std::string::npos;
       at = file.find(header, at + 1)) {
    // Each empty line is a CR and an LF, so two of them take 4 bytes. Stepping back over them
    // gives them to the part they introduce and not to the end of the part before.
    starts.push_back(at - 4);  // the two empty lines before the title
  }
  // The end of the file closes the last part, which has no title after it.
  starts.push_back(file.size());
  const auto i = static_cast<std::size_t>(index);
  // The placeholder makes the comparison in the test fail with a readable text, where reading
  // starts[i + 1] would run past the end of the vector.
  if (i + 1 >= starts.size()) return "(no such problem)";
  return file.substr(starts[i], starts[i + 1] - starts[i]);
}

class RecordedSession : public ::testing::TestWithParam<RecordedProblem> {};

// The session's part holds the title, the dialogue of the entry and then the report, while the
// tool prints the report alone. The test therefore compares the output with the tail of the part
// that has the same length: for a part of 5000 bytes and an output of 4200, the last 4200 bytes
// must match and the first 800 are checked as the entry.
TEST_P(RecordedSession, TheReportFormIsTheRecordedReportByteForByte) {
  const RecordedProblem& r = GetParam();
  // The index is in the directory name because one fixture can supply several problems.
  ScratchDirectory dir(std::string("recorded-") + r.fixture + std::to_string(r.index));
  std::vector<std::string> arguments = {"--format", "report", dir.file("problem.json", r.problem)};
  if (r.detailed_plot) arguments.push_back("--detailed-plot");
  const auto run = run_tool(arguments);
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.error, "");

  const std::string part = recorded_problem_part(
      testing::read_file(std::string(MORVANE_FIXTURES) + "/" + r.fixture + "/out.txt"), r.index);
  // Sizes are unsigned, so a part shorter than the output would wrap the subtractions below to a
  // huge position. The test has to stop here in that case.
  ASSERT_GE(part.size(), run.output.size());
  EXPECT_EQ(part.substr(part.size() - run.output.size()), run.output);
  // Before it stand only the header and the transcript of the entry.
  const std::string before = part.substr(0, part.size() - run.output.size());
  // The cut must fall at the end of a line. Otherwise the output would match only from the middle
  // of a recorded line onwards.
  EXPECT_TRUE(before.ends_with("\r\n"));
  // The title has only three stars in a row, so it does not trip this search for five.
  EXPECT_EQ(before.find("*****"), std::string::npos) << before;
}

// Each JSON text restates what was entered in the session, so the two must be changed together.
// The last two cases come from one session that designed two filters in a row, which is what the
// index is for.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, RecordedSession,
    ::testing::Values(
        RecordedProblem{"lowpass24", 0,
                        R"({"kind": "multiband", "length": 24, "bands": [
                             {"edges": [0, 0.08], "desired": 1},
                             {"edges": [0.16, 0.5], "desired": 0}]})",
                        true},
        RecordedProblem{"lowpass33_hz8000", 0,
                        R"({"kind": "multiband", "length": 33, "sampling_rate": 8000, "bands": [
                             {"edges": [0, 1000], "desired": 1},
                             {"edges": [1500, 4000], "desired": 0}]})",
                        true},
        RecordedProblem{"differentiator20", 0,
                        R"({"kind": "differentiator", "length": 20, "bands": [
                             {"edges": [0, 0.3], "desired": 1},
                             {"edges": [0.35, 0.5], "desired": 0}]})",
                        false},
        RecordedProblem{"hilbert20", 0,
                        R"({"kind": "hilbert", "length": 20, "bands": [
                             {"edges": [0.05, 0.2], "desired": 1},
                             {"edges": [0.3, 0.45], "desired": 1}]})",
                        true},
        RecordedProblem{"menu_reprompts", 0,
                        R"({"kind": "multiband", "length": 31, "bands": [
                             {"edges": [0, 0.1], "desired": 1},
                             {"edges": [0.15, 0.2], "desired": 0},
                             {"edges": [0.25, 0.3], "desired": 1},
                             {"edges": [0.35, 0.5], "desired": 0}]})",
                        true},
        RecordedProblem{"differentiator_hz_then_hilbert", 0,
                        R"({"kind": "differentiator", "length": 22, "sampling_rate": 10000,
                            "bands": [{"edges": [0, 1500], "desired": 1},
                                      {"edges": [2000, 2500], "desired": 0},
                                      {"edges": [3000, 5000], "desired": 0}]})",
                        false},
        RecordedProblem{"differentiator_hz_then_hilbert", 1,
                        R"({"kind": "hilbert", "length": 31, "bands": [
                             {"edges": [0.05, 0.2], "desired": 1},
                             {"edges": [0.25, 0.3], "desired": 0, "weight": 10},
                             {"edges": [0.35, 0.45], "desired": 1, "weight": 2}]})",
                        true}),
    [](const auto& info) {
      // The index keeps the names apart for the fixture used twice, as GoogleTest refuses two
      // cases of one suite with the same name.
      return std::string(info.param.fixture) + "_" + std::to_string(info.param.index);
    });

// Keeps the shared cases that the library can design. A refused problem ends the tool with status
// 3 and gives no output to compare; such runs are tested with the other failures. Each case is
// designed once here just to choose it, and again in the tests that need the result.
std::vector<ProblemCase> designed_cases() {
  std::vector<ProblemCase> cases;
  for (ProblemCase& c : testing::problem_cases()) {
    // The case is moved only after design() has read its problem, since a moved-from case may be
    // left empty.
    if (design(c.problem).designed()) cases.push_back(std::move(c));
  }
  return cases;
}

class EveryDesignedCase : public ::testing::TestWithParam<ProblemCase> {};

// Takes the default form, as no --format is given, and expects exactly the bytes that report()
// returns for the same problem and the same plot setting.
TEST_P(EveryDesignedCase, TheReportFormIsTheLibrarysReport) {
  const ProblemCase& c = GetParam();
  ScratchDirectory dir("report-" + c.name);
  std::vector<std::string> arguments = {dir.file("p.json", problem_file_text(c.problem))};
  if (c.detailed_plot) arguments.push_back("--detailed-plot");
  const auto run = run_tool(arguments);
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.output, report(c.problem, c.detailed_plot));
}

// Checks the numbers of the JSON form against a design made directly by the library, then feeds
// the "problem" part of the output back to the tool. The second half shows that this part is
// complete: a field lost or rounded on the way out could change the second output.
TEST_P(EveryDesignedCase, TheJsonFormHoldsTheDesignAndReadsBackAsTheSameProblem) {
  const ProblemCase& c = GetParam();
  ScratchDirectory dir("json-" + c.name);
  const auto run = run_tool({"--format", "json", dir.file("p.json", problem_file_text(c.problem))});
  ASSERT_EQ(run.status, 0) << run.error;
  const Json json = Json::parse(run.output);
  const Design expected = design(c.problem);

  const Json& d = json.at("design");
  EXPECT_EQ(d.at("symmetry").at("term_count"), expected.term_count);
  EXPECT_EQ(d.at("symmetry").at("antisymmetric"), expected.antisymmetric);
  EXPECT_EQ(d.at("iterations"), expected.iterations);
  // Compared by bits, so the JSON must carry every digit needed to restore the double, not a
  // rounded figure.
  EXPECT_EQ(bits(d.at("deviation").get<double>()), bits(expected.deviation));
  // The sizes are checked with ASSERT because the loop below indexes both sequences, and a shorter
  // JSON array must end the test first.
  ASSERT_EQ(d.at("coefficients").size(), expected.coefficients.size());
  for (std::size_t k = 0; k < expected.coefficients.size(); ++k) {
    EXPECT_EQ(bits(d.at("coefficients")[k].get<double>()), bits(expected.coefficients[k]));
    EXPECT_EQ(d.at("words")[k].get<int>(), expected.words[k]);
    // The cast turns a negative word into its two's complement pattern before it is written in
    // hex: -2 becomes 65534, which is FFFE.
    EXPECT_EQ(d.at("words_hex")[k].get<std::string>(),
              hex_form(static_cast<std::uint16_t>(expected.words[k])));
  }
  EXPECT_EQ(bits(d.at("scale").get<double>()), bits(expected.scale));
  EXPECT_EQ(bits(d.at("scale_gain_db").get<double>()), bits(expected.scale_gain_db));
  // A number, or null where the value has no JSON form.
  const auto same = [](const Json& json, double value) {
    // A gain of zero is minus infinity in decibels, which JSON cannot write as a number. The type
    // is tested before the value is read because get<double>() throws on null, and a wrong null
    // should fail the check and name its band or point.
    return std::isfinite(value) ? json.is_number() && bits(json.get<double>()) == bits(value)
                                : json.is_null();
  };
  ASSERT_EQ(d.at("bands").size(), expected.bands.size());
  for (std::size_t b = 0; b < expected.bands.size(); ++b) {
    const Json& band = d.at("bands")[b];
    const BandResult& result = expected.bands[b];
    EXPECT_TRUE(same(band.at("quantised_deviation"), result.quantised_deviation)) << "band " << b;
    EXPECT_TRUE(same(band.at("quantised_deviation_db"), result.quantised_deviation_db))
        << "band " << b;
  }
  // The loop reads rows 0 to 100, so the count must hold before it starts.
  ASSERT_EQ(d.at("response").size(), 101u);
  for (std::size_t i = 0; i < 101; ++i) {
    const Json& row = d.at("response")[i];
    EXPECT_TRUE(same(row.at("gain_db"), expected.response[i].gain_db)) << "point " << i;
    EXPECT_TRUE(same(row.at("quantised_gain_db"), expected.response[i].quantised_gain_db))
        << "point " << i;
  }

  // The problem as designed, as a problem file, gives the same design.
  const auto again =
      run_tool({"--format", "json", dir.file("again.json", json.at("problem").dump())});
  ASSERT_EQ(again.status, 0) << again.error;
  // Compares the whole documents, problem and design together, and with ordered_json the order of
  // the fields counts as well.
  EXPECT_EQ(Json::parse(again.output), json);
}

// Reads the CSV form back line by line and checks each field against the library's design.
// ASSERT_LT stops the test at a row too many, and the count after the loop finds a row too few.
TEST_P(EveryDesignedCase, TheCsvFormHasOneRowPerTap) {
  const ProblemCase& c = GetParam();
  ScratchDirectory dir("csv-" + c.name);
  const auto run = run_tool({"--format=csv", dir.file("p.json", problem_file_text(c.problem))});
  ASSERT_EQ(run.status, 0) << run.error;
  const Design expected = design(c.problem);
  std::istringstream lines(run.output);
  std::string line;
  // Takes the heading off first, so that the loop sees rows of taps only.
  std::getline(lines, line);
  EXPECT_EQ(line, "index,coefficient,word,hex");
  std::size_t rows = 0;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string index, coefficient, word, hex;
    std::getline(fields, index, ',');
    std::getline(fields, coefficient, ',');
    std::getline(fields, word, ',');
    // Read without a delimiter, this takes the rest of the line, so an extra column or a stray
    // carriage return would end up in hex and fail the comparison.
    std::getline(fields, hex);
    ASSERT_LT(rows, expected.words.size());
    // The file counts taps from 1 while the vectors count from 0: the row for words[0] carries
    // index 1.
    EXPECT_EQ(index, std::to_string(rows + 1));
    EXPECT_EQ(bits(std::stod(coefficient)), bits(expected.coefficients[rows])) << line;
    EXPECT_EQ(std::stoi(word), expected.words[rows]) << line;
    EXPECT_EQ(hex, hex_form(static_cast<std::uint16_t>(expected.words[rows]))) << line;
    ++rows;
  }
  EXPECT_EQ(rows, static_cast<std::size_t>(c.problem.length));
}

// The case names become test names, so in the shared list they must be unique and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Problems, EveryDesignedCase, ::testing::ValuesIn(designed_cases()),
                         [](const auto& info) { return info.param.name; });

// A search in place of a fixed length, with a target in each band and no weights, because a search
// takes its weights from the targets. Several tests below store it as lowpass.json, and that file
// name is where LOWPASS_LENGTH comes from.
constexpr const char* kLowpass48k = R"({
  "kind": "multiband", "length": "shortest", "sampling_rate": 48000,
  "bands": [{"edges": [0, 4000], "desired": 1, "ripple_db": 0.5},
            {"edges": [6000, 24000], "desired": 0, "attenuation_db": 60}]})";

// Runs the same search through the library and takes its length as the expected one, so no length
// is written into the test. Each of the four forms is then checked for that length, and all but
// the CSV also for the search or its targets.
TEST(ShortestLength, EveryFormNamesTheLengthChosenAndWhatEachBandReached) {
  ScratchDirectory dir("shortest-forms");
  const std::string file = dir.file("lowpass.json", kLowpass48k);
  Problem problem;
  problem.kind = Kind::multiband;
  problem.sampling_rate = 48000;
  // The same bands as in kLowpass48k, with the weights left at their default. The two must be kept
  // in step, or the library would search for another filter than the tool does.
  problem.bands = {{{0, 4000}, 1}, {{6000, 24000}, 0}};
  // Matched to the bands by position: the first target belongs to the passband, the second to the
  // stopband.
  const std::vector<Target> targets = {{Measure::ripple_db, 0.5}, {Measure::attenuation_db, 60}};
  const ShortestDesign expected = design_shortest(problem, targets);
  // Without a design that meets the targets there is no chosen length to expect from the tool.
  ASSERT_TRUE(expected.found);
  const int length = expected.design.problem.length;

  const auto json_run = run_tool({"--format", "json", file});
  ASSERT_EQ(json_run.status, 0) << json_run.error;
  const Json json = Json::parse(json_run.output);
  EXPECT_EQ(json.at("problem").at("length"), length);
  EXPECT_EQ(json.at("search").at("length"), length);
  EXPECT_EQ(json.at("search").at("lengths_designed"), expected.lengths_designed);
  const Json& bands = json.at("search").at("bands");
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_EQ(bands[0].at("measure"), "ripple_db");
  EXPECT_EQ(bands[0].at("target"), 0.5);
  // The two measures run opposite ways: a ripple meets its target from below, an attenuation from
  // above.
  EXPECT_LE(bands[0].at("reached").get<double>(), 0.5);
  EXPECT_EQ(bands[1].at("measure"), "attenuation_db");
  EXPECT_GE(bands[1].at("reached").get<double>(), 60.0);
  EXPECT_EQ(bands[1].at("reached_deviation").get<double>(), expected.design.bands[1].deviation);
  // The weights that follow from the targets are part of the problem as
  // designed, which reads back as a problem of that fixed length.
  const auto again =
      run_tool({"--format", "json", dir.file("again.json", json.at("problem").dump())});
  ASSERT_EQ(again.status, 0) << again.error;
  // Only the design is compared here, since the first output also has a "search" part, which
  // belongs to the run that searched.
  EXPECT_EQ(Json::parse(again.output).at("design"), json.at("design"));

  const auto report_run = run_tool({file});
  ASSERT_EQ(report_run.status, 0) << report_run.error;
  const std::string report_text = report(expected.design.problem);
  // The report form puts a block about the search before the ordinary report of the problem found.
  // The ending must match before the block is cut off, or the subtraction below would cut in the
  // wrong place.
  ASSERT_TRUE(report_run.output.ends_with(report_text));
  const std::string block =
      report_run.output.substr(0, report_run.output.size() - report_text.size());
  EXPECT_NE(block.find("SHORTEST LENGTH THAT MEETS THE TARGETS"), std::string::npos);
  char chosen[40];
  // The width of 4 pads the number on the left: a length of 31 gives "LENGTH CHOSEN =   31". With
  // the line ending and the final null this takes 23 bytes of the 40.
  std::snprintf(chosen, sizeof chosen, "LENGTH CHOSEN = %4d\r\n", length);
  EXPECT_NE(block.find(chosen), std::string::npos) << block;
  // An empty line, the title, an empty line, the lengths, an empty line, a
  // line per band and an empty line.
  EXPECT_EQ(testing::line_count(block), 8) << block;
  EXPECT_TRUE(block.ends_with("\r\n\r\n"));

  const auto header = run_tool({"--format", "c", file});
  ASSERT_EQ(header.status, 0) << header.error;
  EXPECT_NE(header.output.find("#define LOWPASS_LENGTH " + std::to_string(length)),
            std::string::npos);
  EXPECT_NE(header.output.find("ripple "), std::string::npos);
  EXPECT_NE(header.output.find("target 0.5 dB"), std::string::npos);
  EXPECT_NE(header.output.find("target 60 dB"), std::string::npos);

  const auto csv = run_tool({"--format", "csv", file});
  // One line for each tap and one for the heading.
  EXPECT_EQ(testing::line_count(csv.output), length + 1);
}

// The file must hold the same bytes that the run prints without -o, and standard output must stay
// empty. The second run writes CSV to the same path through the long spelling --output=; since the
// file then begins with "index,", the old header was replaced and not added to.
TEST(Options, OutputGoesIntoTheNamedFileOnly) {
  ScratchDirectory dir("output-file");
  const std::string file = dir.file("lowpass.json", kLowpass48k);
  const std::string target = (dir / "lowpass.h").string();
  const auto run = run_tool({"--format", "c", "-o", target, file});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(testing::read_file(target), run_tool({"--format", "c", file}).output);
  EXPECT_EQ(run_tool({"--output=" + target, "--format", "csv", file}).status, 0);
  EXPECT_TRUE(testing::read_file(target).starts_with("index,"));
}

// The picture is a second output beside the design and must not change it: each file is compared
// with what the library or a run without --svg gives. The last part checks that a refused problem
// leaves no picture file behind.
TEST(Options, SvgWritesThePictureOfTheResponseBesideTheDesign) {
  ScratchDirectory dir("svg-option");
  const Problem problem =
      testing::problem_of(Kind::multiband, 24, 0, {{{0, 0.08}, 1, 1}, {{0.16, 0.5}, 0, 1}});
  const std::string file = dir.file("lowpass.json", problem_file_text(problem));
  const std::string picture = (dir / "lowpass.svg").string();
  const std::string header = (dir / "lowpass.h").string();
  const auto run = run_tool({"--svg", picture, "--format", "c", "-o", header, file});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.output, "");
  const std::string expected = svg::response_svg(design(problem));
  EXPECT_EQ(testing::read_file(picture), expected);
  EXPECT_EQ(testing::read_file(header), run_tool({"--format", "c", file}).output);

  // Standard output can take the picture here only because -o sends the design elsewhere; without
  // -o the tool refuses "--svg -". No --format is given, so the file now receives the report.
  const auto to_standard_output = run_tool({"--svg=-", "-o", header, file});
  ASSERT_EQ(to_standard_output.status, 0) << to_standard_output.error;
  EXPECT_EQ(to_standard_output.output, expected);
  EXPECT_EQ(testing::read_file(header), run_tool({file}).output);

  // A problem that cannot be designed has no picture.
  const std::string refused = dir.file(
      "refused.json",
      R"({"kind": "differentiator", "length": 20, "bands": [{"edges": [0, 0], "desired": 1}]})");
  const std::string no_picture = (dir / "refused.svg").string();
  // Status 3 marks a well-formed problem that cannot be designed. Its only band ends at zero
  // frequency, where a differentiator's response must be zero.
  EXPECT_EQ(run_tool({"--svg", no_picture, refused}).status, 3);
  EXPECT_FALSE(std::filesystem::exists(no_picture));
}

// 127 taps, a passband of 0.02 and a stopband weighted a thousand times: far
// deeper than 16-bit words can hold, which both the JSON and the C header
// say.
TEST(QuantisedWords, TheFormsSayHowMuchShallowerTheStopbandOfTheWordsIs) {
  // Uses the JSON form's figures to check the sentence in the C header, then tries the two
  // sentences that take its place when there is no attenuation to state.
  ScratchDirectory dir("quantised-forms");
  const std::string file = dir.file(
      "narrow.json", problem_file_text(testing::problem_of(
                         Kind::multiband, 127, 0, {{{0, 0.02}, 1, 1}, {{0.06, 0.5}, 0, 1000}})));
  const auto json_run = run_tool({"--format", "json", file});
  ASSERT_EQ(json_run.status, 0) << json_run.error;
  const Json json = Json::parse(json_run.output);
  const Json& stopband = json.at("design").at("bands")[1];
  const double designed_db = stopband.at("deviation_db").get<double>();
  const double words_db = stopband.at("quantised_deviation_db").get<double>();
  EXPECT_LT(designed_db, -110.0);
  // Decibels of deviation are negative, so a shallower stopband is the larger number: with -112
  // designed, the words must come out above -102.
  EXPECT_GT(words_db, designed_db + 10.0);

  const auto header = run_tool({"--format", "c", file});
  ASSERT_EQ(header.status, 0) << header.error;
  const std::string lead = " * The 16-bit words reach a worst stopband attenuation of ";
  const std::size_t at = header.output.find(lead);
  ASSERT_NE(at, std::string::npos) << header.output;
  double words_attenuation = 0.0;
  double unrounded_attenuation = 0.0;
  // The result is 2 only when both numbers were read, so the wording between them has to match
  // too. A change to that sentence in the header must be repeated in this format.
  ASSERT_EQ(std::sscanf(header.output.c_str() + at + lead.size(),
                        "%lf dB\n * (the unrounded coefficients %lf dB, measured alike).",
                        &words_attenuation, &unrounded_attenuation),
            2)
      << header.output;
  // The header states attenuation as a positive number and the JSON states deviation as a negative
  // one, hence the sign. The tolerance covers a printed figure rounded to two decimals.
  EXPECT_NEAR(words_attenuation, -words_db, 0.01);
  EXPECT_GT(unrounded_attenuation, words_attenuation + 10.0);

  // A single band with a desired value of 1 leaves no stopband to measure.
  const auto hilbert = run_tool({"--format", "c", dir.file("h.json", R"({"kind": "hilbert",
      "length": 11, "bands": [{"edges": [0.1, 0.4], "desired": 1}]})")});
  EXPECT_NE(hilbert.output.find(" * No band is a stopband, so there is no attenuation to state.\n"),
            std::string::npos)
      << hilbert.output;
  // Every band wants zero here, so all the words are zero and an attenuation relative to a
  // passband would have no meaning.
  const auto nothing = run_tool({"--format", "c", dir.file("zero.json", R"({"kind": "multiband",
      "length": 11, "bands": [{"edges": [0, 0.2], "desired": 0}, {"edges": [0.3, 0.5],
      "desired": 0}]})")});
  EXPECT_NE(nothing.output.find(" * Every word is zero: the filter passes nothing.\n"),
            std::string::npos)
      << nothing.output;
}

// The name "-" makes the tool read its standard input, given here as the second argument of
// run_tool. Errors then begin with "standard input" where a file's path would stand.
TEST(Options, ProblemFromStandardInput) {
  const auto run = run_tool({"--format", "c", "-"}, kLowpass48k);
  ASSERT_EQ(run.status, 0) << run.error;
  // With no file name the array is called "filter".
  EXPECT_NE(run.output.find("static const int16_t filter[FILTER_LENGTH]"), std::string::npos);
  const auto bad = run_tool({"-"}, "{");
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(bad.error.starts_with("standard input: line 1, column 1: ")) << bad.error;
}

// The array name is taken from the file name unless --name gives one, and the length macro is the
// same name in capitals with _LENGTH added.
TEST(Options, TheArrayNameComesFromTheFileOrFromName) {
  ScratchDirectory dir("names");
  const std::string problem =
      R"({"kind": "hilbert", "length": 11, "bands": [{"edges": [0.1, 0.4], "desired": 1}]})";
  struct Case {
    std::string file;
    std::vector<std::string> extra;
    std::string declaration;
  };
  // The second case goes through each change to a file name: the last extension is dropped, "-"
  // and "." become underscores, and "filter_" goes in front because a C identifier cannot begin
  // with a digit. So 2nd-stage.v1.json gives filter_2nd_stage_v1.
  for (const Case& c : std::vector<Case>{
           {"lowpass.json", {}, "static const int16_t lowpass[LOWPASS_LENGTH]"},
           {"2nd-stage.v1.json",
            {},
            "static const int16_t filter_2nd_stage_v1[FILTER_2ND_STAGE_V1_LENGTH]"},
           {"x.json", {"--name", "taps_48k"}, "static const int16_t taps_48k[TAPS_48K_LENGTH]"}}) {
    std::vector<std::string> arguments = {"--format", "c", dir.file(c.file, problem)};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    const auto run = run_tool(arguments);
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_NE(run.output.find(c.declaration), std::string::npos) << run.output;
  }
}

// A new option or problem field should be added to this list together with its help text. The
// words are looked for anywhere in the output, so their order and layout are free to change.
TEST(Options, HelpDescribesEveryOptionAndField) {
  const auto run = run_tool({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.error, "");
  // The format c is looked for as " c:" because a bare letter would be found in almost any text.
  for (const char* word :
       {"--format",        "report",     "json",         "csv",           " c:",
        "--detailed-plot", "--name",     "-o",           "--output",      "--svg",
        "--help",          "--version",  "kind",         "\"multiband\"", "\"differentiator\"",
        "\"hilbert\"",     "length",     "\"shortest\"", "sampling_rate", "bands",
        "edges",           "desired",    "weight",       "max_deviation", "ripple_db",
        "attenuation_db",  "Exit status"}) {
    EXPECT_NE(run.output.find(word), std::string::npos) << word;
  }
}

TEST(Options, VersionIsTheLibrarysVersion) {
  const auto run = run_tool({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, std::string("morvane-design ") + version() + "\n");
}

// Starts the built program through a shell and expects the output that run_tool gives for the same
// arguments. The path is in single quotes because the shell splits the command line at spaces.
TEST(Binary, RunsFromTheShellWithTheSameOutput) {
  ScratchDirectory dir("binary");
  const std::string file = dir.file("lowpass.json", kLowpass48k);
  for (const char* format : {"report", "json", "csv", "c"}) {
    const auto run =
        testing::run_binary(dir, std::string("--format ") + format + " '" + file + "'");
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.output, run_tool({"--format", format, file}).output) << format;
  }
  // The CSV form suits this comparison because it holds no name. The C form would differ, as input
  // without a file name calls its array "filter" and not "lowpass".
  const auto piped = testing::run_binary(dir, "--format csv - < '" + file + "'");
  EXPECT_EQ(piped.output, run_tool({"--format", "csv", file}).output);
}

}  // namespace
}  // namespace morvane
