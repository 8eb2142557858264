// morvane_add_filter() (cmake/MorvaneFilter.cmake) in a project of its own
// that finds this build tree's package: the headers it designs at build time,
// when they are designed again, and the mistakes it stops at configure time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "batch/tool_support.hpp"
#include "morvane/design.hpp"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDirectory;

// Two filters on one target: one named after its problem file, one given a
// NAME, its problem file in a folder below the project.
constexpr const char* kProjectCmake = R"(cmake_minimum_required(VERSION 3.17)
project(filters LANGUAGES C)
set(CMAKE_C_STANDARD 99)
find_package(Morvane 1 REQUIRED)
add_executable(show show.c)
morvane_add_filter(show SPEC lowpass.json)
morvane_add_filter(show SPEC problems/band.json NAME bandpass)
)";

// The program includes no <stdint.h>, so the int16_t in show() has to come in with the headers it
// includes. Each header must hold an array named after its filter and a length macro with that
// name in capitals, or the program does not compile. Every line is printed as name, length, words;
// shown() has to build the same text.
constexpr const char* kProjectMain = R"(#include <stdio.h>
#include "bandpass.h"
#include "lowpass.h"
static void show(const char* name, const int16_t* words, int length) {
  printf("%s %d", name, length);
  for (int k = 0; k < length; ++k) printf(" %d", words[k]);
  printf("\n");
}
int main(void) {
  show("lowpass", lowpass, LOWPASS_LENGTH);
  show("bandpass", bandpass, BANDPASS_LENGTH);
  return 0;
}
)";

// Sets neither the kind nor the sampling rate: both keep the defaults of Problem, and
// problem_file() writes whatever kind that is.
Problem multiband(int length, std::vector<Band> bands) {
  Problem problem;
  problem.length = length;
  problem.bands = std::move(bands);
  return problem;
}

// The sampling rate is not written, so a problem that sets one would reach the tool without it.
// dump() writes floating-point numbers so that they read back unchanged, which lets the tool and
// shown() design from the same values.
std::string problem_file(const Problem& problem) {
  nlohmann::json bands = nlohmann::json::array();
  for (const Band& band : problem.bands) {
    bands.push_back({{"edges", band.edges}, {"desired", band.desired}, {"weight", band.weight}});
  }
  return nlohmann::json{
      {"kind", kind_name(problem.kind)}, {"length", problem.length}, {"bands", bands}}
      .dump();
}

// The line show.c prints for a filter, from the library's own design.
std::string shown(const std::string& name, const Problem& problem) {
  // The call needs its namespace: the variable `design` is already in scope in its own initializer
  // and would hide the function.
  const Design design = morvane::design(problem);
  std::string line = name + " " + std::to_string(design.words.size());
  for (const auto word : design.words) line += " " + std::to_string(word);
  return line + "\n";
}

// Single quotes keep spaces and other shell characters in a path literal; a path that itself holds
// a single quote would end the quoting early.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }
std::string cmake() { return quoted(MORVANE_CMAKE); }

// Morvane_DIR leads find_package straight to the package in the build tree, with nothing
// installed. The last misuse case also reads this variable, to include the module directly.
std::string configure(const fs::path& source, const fs::path& build) {
  return cmake() + " -S " + quoted(source) + " -B " + quoted(build) +
         " -DMorvane_DIR=" + quoted(MORVANE_BUILD_DIR);
}

// Makes the file's time at least a second later than `than`, for a file
// system that keeps whole seconds.
void make_newer(const fs::path& file, fs::file_time_type than) {
  // With whole seconds, a header written at 10.7 and a problem file written at 10.9 both carry the
  // time 10, and the build would take the header as up to date. Here the file is moved to 11. A
  // file already late enough keeps its time.
  const auto later = than + std::chrono::seconds(1);
  if (fs::last_write_time(file) < later) fs::last_write_time(file, later);
}

// CMake wraps and indents its error messages: compared with single spaces.
std::string squeezed(const std::string& text) {
  // A message broken as "is not a", newline, two spaces, "C identifier" becomes "is not a C
  // identifier", so the expected text need not know where CMake wraps.
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

// One project is configured once and then built again and again, and each step relies on the files
// and times the step before it left. The steps cannot be reordered or run alone.
TEST(FilterModule, DesignsTheHeadersWhenTheTargetIsBuiltAndAgainOnlyWhenTheirProblemChanges) {
#ifdef MORVANE_SANITIZED
  GTEST_SKIP() << "an instrumented build's package is tried by the plain build";
#endif
  // Its destructor removes the project and the build also when an ASSERT leaves the test early.
  ScratchDirectory dir("filter-module");
  const fs::path source = dir / "project";
  const fs::path build = dir / "build";
  fs::create_directories(source / "problems");
  testing::write_file(source / "CMakeLists.txt", kProjectCmake);
  testing::write_file(source / "show.c", kProjectMain);
  const Problem lowpass = multiband(24, {{{0, 0.08}, 1, 1}, {{0.16, 0.5}, 0, 1}});
  const Problem bandpass =
      multiband(33, {{{0, 0.1}, 0, 1}, {{0.18, 0.3}, 1, 1}, {{0.38, 0.5}, 0, 2}});
  // The problem files are in place before the configuration, which stops at a problem file that
  // does not exist.
  testing::write_file(source / "lowpass.json", problem_file(lowpass));
  testing::write_file(source / "problems" / "band.json", problem_file(bandpass));

  const std::string build_command = cmake() + " --build " + quoted(build);
  // shell() starts the log afresh on each call, so a search in it sees the latest command alone
  // and not the designs of an earlier build.
  const fs::path log = dir / "build.log";
  const fs::path output = dir / "show.out";
  // The folder is named after the target and the header after the filter: lowpass from
  // lowpass.json, but bandpass from its NAME and not from band.json.
  const fs::path lowpass_header = build / "morvane_filters" / "show" / "lowpass.h";
  const fs::path bandpass_header = build / "morvane_filters" / "show" / "bandpass.h";

  ASSERT_TRUE(testing::shell(configure(source, build) + " && " + build_command, log))
      << testing::read_file(log);
  // The program is expected directly in the build directory, where a single-configuration
  // generator puts it; a multi-configuration one would add a folder such as Debug.
  ASSERT_TRUE(testing::shell(quoted(build / "show"), output));
  // The lines come in the order of the calls in kProjectMain, lowpass first, whatever the order in
  // which the headers were designed.
  EXPECT_EQ(testing::read_file(output), shown("lowpass", lowpass) + shown("bandpass", bandpass));
  EXPECT_NE(testing::read_file(lowpass_header).find("static const int16_t lowpass[LOWPASS_LENGTH]"),
            std::string::npos);
  EXPECT_NE(testing::read_file(bandpass_header).find("#define BANDPASS_LENGTH 33"),
            std::string::npos);

  // Nothing changed: nothing is designed, no header rewritten.
  const auto lowpass_written = fs::last_write_time(lowpass_header);
  // This time stays the reference to the end of the test, as the bandpass problem never changes.
  // The lowpass time serves only until that filter is designed again.
  const auto bandpass_written = fs::last_write_time(bandpass_header);
  ASSERT_TRUE(testing::shell(build_command, log)) << testing::read_file(log);
  EXPECT_EQ(testing::read_file(log).find("Designing"), std::string::npos)
      << testing::read_file(log);
  // The times catch a header that was rewritten with the same contents or without a message in the
  // log.
  EXPECT_EQ(fs::last_write_time(lowpass_header), lowpass_written);
  EXPECT_EQ(fs::last_write_time(bandpass_header), bandpass_written);

  // A new problem for one filter: that filter alone is designed again.
  const Problem longer = multiband(31, {{{0, 0.1}, 1, 1}, {{0.15, 0.5}, 0, 4}});
  testing::write_file(source / "lowpass.json", problem_file(longer));
  // The file must be newer than the header designed from the earlier problem, or the build may see
  // nothing to do.
  make_newer(source / "lowpass.json", lowpass_written);
  ASSERT_TRUE(testing::shell(build_command, log)) << testing::read_file(log);
  ASSERT_TRUE(testing::shell(quoted(build / "show"), output));
  // The length went from 24 to 31, so the lowpass line can match only if the program too was
  // compiled again with the new header.
  EXPECT_EQ(testing::read_file(output), shown("lowpass", longer) + shown("bandpass", bandpass));
  EXPECT_EQ(fs::last_write_time(bandpass_header), bandpass_written);

  // A problem the tool refuses fails the build, this time and the next,
  // and takes the earlier header away.
  Problem refused;
  // The file is still well-formed JSON with the usual fields; it is the design that has to be
  // refused, here for a band whose edges are both 0.
  refused.kind = Kind::hilbert;
  refused.length = 20;
  refused.bands = {{{0, 0}, 1, 1}};
  testing::write_file(source / "lowpass.json", problem_file(refused));
  // The header's present time is read here because the build before has rewritten it. Measured
  // from lowpass_written, the problem file could still be older than the header.
  make_newer(source / "lowpass.json", fs::last_write_time(lowpass_header));
  // The second attempt changes nothing beforehand: a header left behind by the failed first one
  // could pass for up to date and let the build succeed.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_FALSE(testing::shell(build_command, log)) << testing::read_file(log);
    EXPECT_NE(testing::read_file(log).find("lowpass.json: the problem cannot be designed"),
              std::string::npos)
        << testing::read_file(log);
    EXPECT_FALSE(fs::exists(lowpass_header));
  }
  EXPECT_EQ(fs::last_write_time(bandpass_header), bandpass_written);
}

// `message` is searched for in the squeezed log, so it must be written with single spaces, however
// CMake lays the error out.
struct MisuseCase {
  const char* what;
  const char* lines;    // after add_executable(show show.c)
  const char* message;  // a part of the error
};

// Every mistake is found by one configuration of the same project.
TEST(FilterModule, StopsTheConfigurationAtAMisuseAndSaysWhatIsWrong) {
#ifdef MORVANE_SANITIZED
  GTEST_SKIP() << "an instrumented build's package is tried by the plain build";
#endif
  // In the case of two filters of one name the problem files differ, but lowpass.json and
  // other/lowpass.json both give the name "lowpass".
  const MisuseCase cases[] = {
      {"no problem file", "morvane_add_filter(show)",
       "morvane_add_filter: no problem file given (SPEC <file.json>)"},
      {"the keyword without a file", "morvane_add_filter(show SPEC)", "no problem file given"},
      {"an unknown argument", "morvane_add_filter(show SPEC lowpass.json HEADER x.h)",
       "unknown arguments \"HEADER x.h\""},
      {"no such target", "morvane_add_filter(nothing SPEC lowpass.json)",
       "there is no target \"nothing\""},
      {"a NAME starting with a digit", "morvane_add_filter(show SPEC lowpass.json NAME 2pole)",
       "NAME \"2pole\" is not a C identifier"},
      {"a NAME with a hyphen", "morvane_add_filter(show SPEC lowpass.json NAME low-pass)",
       "NAME \"low-pass\" is not a C identifier"},
      {"NAME without an identifier", "morvane_add_filter(show SPEC lowpass.json NAME)",
       "NAME needs an identifier"},
      {"two filters of one name",
       "morvane_add_filter(show SPEC lowpass.json)\n"
       "morvane_add_filter(show SPEC other/lowpass.json)",
       "\"show\" already has a filter \"lowpass\""},
      {"no such problem file", "morvane_add_filter(show SPEC missing.json)",
       "missing.json\" does not exist"},
  };
  ScratchDirectory dir("filter-module-misuse");
  const fs::path source = dir / "project";
  const fs::path build = dir / "build";
  fs::create_directories(source / "other");
  testing::write_file(source / "show.c", "int main(void) { return 0; }\n");
  // Nothing is built in this test, so "{}" is enough for a problem file; it only has to exist.
  testing::write_file(source / "lowpass.json", "{}");
  testing::write_file(source / "other" / "lowpass.json", "{}");
  const fs::path log = dir / "configure.log";
  // All cases share one build directory, so each configuration starts from the cache the previous
  // one left. The checks are EXPECTs, so one failing case does not keep the rest from being tried.
  const auto expect_refused = [&](const std::string& what, const std::string& cmake_lists,
                                  const std::string& message) {
    testing::write_file(source / "CMakeLists.txt", cmake_lists);
    // A failing configuration alone proves little, as any error in the project would cause it; the
    // message ties it to the mistake under test.
    EXPECT_FALSE(testing::shell(configure(source, build), log)) << what;
    EXPECT_NE(squeezed(testing::read_file(log)).find(message), std::string::npos)
        << what << ":\n"
        << testing::read_file(log);
  };

  // The target `show` is made before a case's lines follow, so only the case that names another
  // target fails for want of one.
  const std::string head =
      "cmake_minimum_required(VERSION 3.17)\nproject(misuse LANGUAGES C)\n"
      "find_package(Morvane 1 REQUIRED)\nadd_executable(show show.c)\n";
  for (const MisuseCase& c : cases) expect_refused(c.what, head + c.lines + "\n", c.message);

  // The function without the package that holds the tool.
  expect_refused("no tool",
                 "cmake_minimum_required(VERSION 3.17)\nproject(misuse LANGUAGES C)\n"
                 "include(\"${Morvane_DIR}/MorvaneFilter.cmake\")\n"
                 "add_executable(show show.c)\nmorvane_add_filter(show SPEC lowpass.json)\n",
                 "the batch tool Morvane::design is not available");
}

}  // namespace
}  // namespace morvane
