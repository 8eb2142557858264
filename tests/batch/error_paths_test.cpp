// Every way a run of the batch tool can fail: the exit status, one line on
// standard error naming the file, the field and the reason, and nothing at
// all written to the output.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch/tool_support.hpp"
#include "support/full_sink.hpp"

namespace morvane {
namespace {

using testing::run_tool;
using testing::ScratchDirectory;

// One problem the tool must turn down, with the exact status and line it must answer with. Status
// 2 stands for a text that is not a valid problem, and status 3 for a valid problem that no design
// satisfies.
struct Failure {
  // Used both for the scratch directory and as the test's name, so it must be unique and keep to
  // letters, digits and underscores.
  const char* name;
  std::string problem;  // the text of problem.json
  int status;
  const char* message;  // the line on standard error, after "problem.json: "
};

// A valid problem with one field replaced: `before` by `after`.
std::string lowpass_with(const std::string& before, const std::string& after) {
  std::string text =
      R"({"kind": "multiband", "length": 24, "bands": [)"
      R"({"edges": [0, 0.08], "desired": 1}, {"edges": [0.16, 0.5], "desired": 0}]})";
  // Only the first match is replaced, so `before` must be long enough to reach the right place.
  // "24" finds the length at once, while the second band's "desired" needs its value 0 along with
  // it.
  const std::size_t at = text.find(before);
  // A text not found gives something that is no JSON, so a mistyped case fails on its message and
  // cannot pass by testing the unchanged problem.
  if (at == std::string::npos) return "(no " + before + ")";
  // An empty `after` deletes the text, which is how the cases with a missing field are made.
  return text.replace(at, before.size(), after);
}

class EveryFailure : public ::testing::TestWithParam<Failure> {};

// Runs each bad problem through all four forms with -o and once more to standard output. The
// status and the message must not depend on the form, because the problem is turned down before
// any form is written.
TEST_P(EveryFailure, EndsWithItsStatusAndOneLineAndWritesNothing) {
  const Failure& f = GetParam();
  ScratchDirectory dir(std::string("failure-") + f.name);
  const std::string file = dir.file("problem.json", f.problem);
  // All four runs share this path, and it does not exist beforehand, so a file found there was
  // made by one of them.
  const std::string output = (dir / "out.h").string();
  for (const char* format : {"report", "json", "csv", "c"}) {
    const auto run = run_tool({"--format", format, "-o", output, file});
    EXPECT_EQ(run.status, f.status) << format;
    // Compares the whole of standard error, so a second line or a missing line end fails as well.
    EXPECT_EQ(run.error, file + ": " + f.message + "\n") << format;
    EXPECT_EQ(run.output, "");
    // The file must not even be created empty, so the tool may open it only once it has a design
    // to write.
    EXPECT_FALSE(std::filesystem::exists(output)) << format;
  }
  // The same problem without -o, where a report begun before the failure would show up on standard
  // output.
  const auto to_standard_output = run_tool({file});
  EXPECT_EQ(to_standard_output.status, f.status);
  EXPECT_EQ(to_standard_output.output, "");
}

const std::string kBadJson = R"({"kind": "multiband",
  "length": 24,
  "bands": [{"edges": [0, 0.08] "desired": 1}]})";

// The cases run from text that is not JSON, through missing, unknown and repeated fields and
// values out of range, to the rules for targets in a search. The last three have status 3. Limits
// are tried just outside: lengths 2 and 129 against 3 to 128, eleven bands against 10, and an edge
// of 4000.5 against half of 8000. A message gives the field's path with bands counted from 0, so
// bands[1] is the second band.
INSTANTIATE_TEST_SUITE_P(
    Problems, EveryFailure,
    ::testing::Values(
        Failure{"bad_json", kBadJson, 2,
                "line 3, column 41: syntax error while parsing object - unexpected string "
                "literal; expected '}'"},
        Failure{"empty_file", "", 2,
                "line 1, column 1: syntax error while parsing value - unexpected end of input; "
                "expected '[', '{', or a literal"},
        Failure{"trailing_text", R"({"kind": "hilbert"} x)", 2,
                "line 1, column 21: syntax error while parsing value - invalid literal; last read: "
                "'\"hilbert\"} x'; expected end of input"},
        Failure{"number_overflow", R"({"length": 1e999})", 2,
                "line 1, column 16: number overflow parsing '1e999'"},
        Failure{"not_an_object", "[1, 2]", 2, "the problem is not a JSON object"},
        Failure{"missing_kind", R"({"length": 24, "bands": []})", 2, "kind: missing"},
        Failure{"missing_length", R"({"kind": "hilbert", "bands": []})", 2, "length: missing"},
        Failure{"missing_bands", R"({"kind": "hilbert", "length": 24})", 2, "bands: missing"},
        Failure{"missing_desired", lowpass_with(R"(, "desired": 0)", ""), 2,
                "bands[1].desired: missing"},
        Failure{"missing_edges", lowpass_with(R"("edges": [0.16, 0.5], )", ""), 2,
                "bands[1].edges: missing"},
        Failure{"unknown_field", lowpass_with(R"("length": 24)", R"("length": 24, "order": 23)"), 2,
                "order: unknown field"},
        Failure{"unknown_band_field",
                lowpass_with(R"("desired": 0)", R"("desired": 0, "gain_db": -60)"), 2,
                "bands[1].gain_db: unknown field"},
        Failure{"field_twice", lowpass_with(R"("desired": 1)", R"("desired": 1, "desired": 0)"), 2,
                "bands[0].desired: appears twice"},
        Failure{"unknown_kind", lowpass_with(R"("multiband")", R"("lowpass")"), 2,
                R"(kind: "lowpass" is not one of "multiband", "differentiator" or "hilbert")"},
        Failure{"length_too_long", lowpass_with("24", "129"), 2, "length: 129 is outside 3 to 128"},
        Failure{"length_too_short", lowpass_with("24", "2"), 2, "length: 2 is outside 3 to 128"},
        Failure{"length_not_whole", lowpass_with("24", "24.5"), 2,
                R"(length: 24.5 is neither a whole number from 3 to 128 nor "shortest")"},
        Failure{"length_a_word", lowpass_with("24", R"("longest")"), 2,
                R"(length: "longest" is neither a whole number from 3 to 128 nor "shortest")"},
        Failure{"rate_zero", lowpass_with(R"("length": 24)", R"("length": 24, "sampling_rate": 0)"),
                2, "sampling_rate: 0 is not a positive whole number"},
        Failure{"rate_not_whole",
                lowpass_with(R"("length": 24)", R"("length": 24, "sampling_rate": 44100.5)"), 2,
                "sampling_rate: 44100.5 is not a positive whole number"},
        Failure{"edge_above_half", lowpass_with("0.16", "0.6"), 2,
                "bands[1].edges[0]: 0.6 is above 0.5"},
        Failure{
            "edge_above_half_the_rate",
            lowpass_with(R"("length": 24, "bands": [{"edges": [0, 0.08])",
                         R"("length": 24, "sampling_rate": 8000, "bands": [{"edges": [0, 4000.5])"),

            2, "bands[0].edges[1]: 4000.5 is above 4000, half the sampling rate"},
        Failure{"edge_below_zero", lowpass_with("[0, 0.08]", "[-0.01, 0.08]"), 2,
                "bands[0].edges[0]: -0.01 is below 0"},
        Failure{"edges_decrease", lowpass_with("[0.16, 0.5]", "[0.16, 0.15]"), 2,
                "bands[1].edges[1]: 0.15 is below bands[1].edges[0], 0.16"},
        Failure{"bands_overlap", lowpass_with("0.16", "0.07"), 2,
                "bands[1].edges[0]: 0.07 is below bands[0].edges[1], 0.08"},
        Failure{"edges_not_a_pair", lowpass_with("[0, 0.08]", "[0, 0.04, 0.08]"), 2,
                "bands[0].edges: [0,0.04,0.08] is not a pair of edges, [low, high]"},
        Failure{"edge_not_a_number", lowpass_with("[0, 0.08]", R"([0, "0.08"])"), 2,
                R"(bands[0].edges[1]: "0.08" is not a number)"},
        Failure{"zero_weight", lowpass_with(R"("desired": 0)", R"("desired": 0, "weight": 0)"), 2,
                "bands[1].weight: 0 is not positive"},
        Failure{"negative_weight", lowpass_with(R"("desired": 1)", R"("desired": 1, "weight": -3)"),
                2, "bands[0].weight: -3 is not positive"},
        Failure{"no_band", R"({"kind": "hilbert", "length": 24, "bands": []})", 2,
                "bands: there is no band"},
        Failure{"eleven_bands",
                R"({"kind": "hilbert", "length": 24, "bands": [
                  {"edges": [0.5, 0.5], "desired": 1}, {"edges": [0.5, 0.5], "desired": 1},
                  {"edges": [0.5, 0.5], "desired": 1}, {"edges": [0.5, 0.5], "desired": 1},
                  {"edges": [0.5, 0.5], "desired": 1}, {"edges": [0.5, 0.5], "desired": 1},
                  {"edges": [0.5, 0.5], "desired": 1}, {"edges": [0.5, 0.5], "desired": 1},
                  {"edges": [0.5, 0.5], "desired": 1}, {"edges": [0.5, 0.5], "desired": 1},
                  {"edges": [0.5, 0.5], "desired": 1}]})",
                2, "bands: 11 bands, more than 10"},
        Failure{"band_not_an_object", R"({"kind": "hilbert", "length": 24, "bands": [0.1]})", 2,
                "bands[0]: 0.1 is not a band, an object"},
        Failure{"target_without_search",
                lowpass_with(R"("desired": 0)", R"("desired": 0, "attenuation_db": 60)"), 2,
                R"(bands[1].attenuation_db: a target needs "length": "shortest")"},
        Failure{"weight_in_a_search",
                R"({"kind": "hilbert", "length": "shortest", "bands": [
                  {"edges": [0.05, 0.45], "desired": 1, "weight": 2}]})",
                2,
                "bands[0].weight: a shortest-length search weighs the bands by their targets; "
                "give max_deviation, ripple_db or attenuation_db instead"},
        Failure{"search_band_without_target",
                R"({"kind": "hilbert", "length": "shortest", "bands": [
                  {"edges": [0.05, 0.45], "desired": 1}]})",
                2,
                "bands[0]: a band of a shortest-length search needs a target: max_deviation, "
                "ripple_db or attenuation_db"},
        Failure{"two_targets",
                R"({"kind": "hilbert", "length": "shortest", "bands": [
                  {"edges": [0.05, 0.45], "desired": 1, "ripple_db": 1, "max_deviation": 0.1}]})",
                2, "bands[0].max_deviation: the band has a target already, ripple_db"},
        Failure{"target_not_positive",
                R"({"kind": "hilbert", "length": "shortest", "bands": [
                  {"edges": [0.05, 0.45], "desired": 1, "ripple_db": 0}]})",
                2, "bands[0].ripple_db: 0 is not positive"},
        Failure{"refused",
                R"({"kind": "hilbert", "length": 20, "bands": [
                  {"edges": [0, 0], "desired": 1}, {"edges": [0.1, 0.45], "desired": 1}]})",
                3,
                "the problem cannot be designed: the first band ends at zero frequency, where the "
                "response of this kind must be zero"},
        Failure{"refused_at_every_length",
                R"({"kind": "differentiator", "length": "shortest", "bands": [
                  {"edges": [0, 0], "desired": 1, "max_deviation": 0.1},
                  {"edges": [0.1, 0.5], "desired": 1, "max_deviation": 0.1}]})",
                3,
                "the problem cannot be designed at any length: the first band ends at zero "
                "frequency, where the response of this kind must be zero"},
        Failure{"no_length_meets_the_targets",
                R"({"kind": "multiband", "length": "shortest", "bands": [
                  {"edges": [0, 0.2], "desired": 1, "ripple_db": 0.001},
                  {"edges": [0.21, 0.5], "desired": 0, "attenuation_db": 120}]})",
                3,
                "no length from 3 to 128 meets the targets; the best is length 128, which reaches "
                "bands[0]: ripple_db 3.516 dB (target 0.001 dB), bands[1]: attenuation_db 49.2 dB "
                "(target 120 dB)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A path that does not exist and a path that is a directory both end with status 2, but with
// different reasons. The directory needs a message of its own, as opening one for reading can
// succeed on Linux and fail only at the first read.
TEST(Failures, AProblemFileThatCannotBeRead) {
  ScratchDirectory dir("unreadable");
  const std::string missing = (dir / "missing.json").string();
  const auto run = run_tool({missing});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.error, missing + ": cannot read: No such file or directory\n");
  EXPECT_EQ(run.output, "");
  const auto directory = run_tool({dir.path().string()});
  EXPECT_EQ(directory.status, 2);
  EXPECT_EQ(directory.error, dir.path().string() + ": cannot read: it is a directory\n");
}

// A command line and the reason for refusing it. The message leaves out the program's name before
// it and the pointer to --help after it, which the test adds.
struct Usage {
  std::vector<std::string> arguments;
  std::string message;
};

// Mistakes in the command line itself. The line on standard error begins with the program's name
// and not with a file, and the status is 2, as for a bad problem.
TEST(Failures, ACommandLineThatCannotBeFollowed) {
  ScratchDirectory dir("usage");
  // An empty object is not a valid problem either, as it has no kind. Were the file read before
  // the command line was checked, the error would name the file and the comparison would fail.
  const std::string file = dir.file("p.json", "{}");
  // The cases cover the number of files, bad or absent values, a value given to an option that
  // takes none, and outputs that collide. Two outputs may share neither standard output nor a
  // file, since the picture and the design would run into each other.
  for (const Usage& u : std::vector<Usage>{
           {{}, "no problem file"},
           {{file, file}, "more than one problem file: " + file},
           {{"--format", "xml", file}, R"(--format: "xml" is not report, json, csv or c)"},
           {{file, "--format"}, "--format needs a value"},
           {{"--name", "2taps", file}, R"(--name: "2taps" is not a C identifier)"},
           {{"--name=a-b", file}, R"(--name: "a-b" is not a C identifier)"},
           {{"--detailed-plot=1", file}, "--detailed-plot takes no value"},
           {{"--plot", file}, "unknown option --plot"},
           {{"-o", "", file}, "-o needs a file name"},
           {{"--svg", "", file}, "--svg needs a file name"},
           {{"--svg", "-", file},
            "--svg -: standard output already takes the design (name a file with -o)"},
           {{"--svg", "x.svg", "-o", "x.svg", file}, "--svg and -o name the same file"}}) {
    const auto run = run_tool(u.arguments);
    EXPECT_EQ(run.status, 2) << u.message;
    EXPECT_EQ(run.error,
              std::string("morvane-design: ") + u.message + " (see morvane-design --help)\n");
    EXPECT_EQ(run.output, "");
  }
}

// Here the problem is good and only the writing fails, which has its own status, 1. The message
// names the target that could not be written, be it standard output, the design's file or the
// picture's.
TEST(Failures, AWriteThatFails) {
  ScratchDirectory dir("write-fails");
  const std::string file = dir.file("p.json", R"({"kind": "hilbert", "length": 11,
      "bands": [{"edges": [0.1, 0.4], "desired": 1}]})");

  std::istringstream no_input;
  testing::FullSink full;  // a standard output that takes nothing
  text::StringSink error;
  // Calls the tool's entry function directly, so that a sink that refuses every byte can stand in
  // for standard output.
  EXPECT_EQ(batch::run_design_tool({no_input, full, error, {"--format", "json", file}}), 1);
  EXPECT_EQ(error.bytes(), "standard output: cannot write: No space left on device\n");

  // The directories "no" and "such" do not exist, and the tool is expected to report that and not
  // to create them.
  const std::string nowhere = (dir / "no" / "such" / "dir.h").string();
  const auto run = run_tool({"--format", "c", "-o", nowhere, file});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.error, nowhere + ": cannot write: No such file or directory\n");
  // The picture is written first: when it fails, the design is not written.
  const std::string header = (dir / "filter.h").string();
  // The header's own path is writable here, so only the failed picture can be what keeps it from
  // being written.
  const auto picture = run_tool({"--svg", nowhere, "--format", "c", "-o", header, file});
  EXPECT_EQ(picture.status, 1);
  EXPECT_EQ(picture.error, nowhere + ": cannot write: No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(header));

  // A device that fills up, through the program itself.
  const auto named = testing::run_binary(dir, "-o /dev/full '" + file + "'");
  // Every write to the Linux device /dev/full fails for lack of space although opening it
  // succeeds. This reaches an error that comes only when the data is written, unlike the missing
  // directory above, where the open already fails.
  EXPECT_EQ(named.status, 1);
  EXPECT_EQ(named.error, "/dev/full: cannot write: No space left on device\n");
  const std::string error_file = (dir / "error.txt").string();
  // The shell points standard output at the full device and standard error at a file, so the
  // message can still be read. The quotes keep paths with spaces in one piece.
  const std::string command = std::string("'") + MORVANE_DESIGN_BINARY + "' '" + file +
                              "' >/dev/full 2>'" + error_file + "'";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit status: an exit with 1 arrives as 256 on
  // Linux. WEXITSTATUS has a meaning only after a normal exit, so that is asserted first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // The same line that the direct call with the full sink gave above, now from the real program.
  EXPECT_EQ(testing::read_file(error_file),
            "standard output: cannot write: No space left on device\n");
}

}  // namespace
}  // namespace morvane
