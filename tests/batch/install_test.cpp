// The installed programs, header and package configuration, used the way
// another project uses them: it links the library and has a filter designed
// at build time by the installed tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "batch/tool_support.hpp"
#include "morvane/design.hpp"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDirectory;

// Names no path to the package: the configure command supplies it. The one find_package call has
// to bring both the Morvane::core target and the morvane_add_filter function.
constexpr const char* kConsumerCmake = R"(cmake_minimum_required(VERSION 3.25)
project(consumer LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Morvane 1 REQUIRED)
add_executable(consumer main.cpp)
target_link_libraries(consumer PRIVATE Morvane::core)
morvane_add_filter(consumer SPEC lowpass.json)
)";

// Neither band gives a weight, so the tool has to fill in 1, the weight that kConsumerMain writes
// out for the same two bands.
constexpr const char* kConsumerProblem =
    R"({"kind": "multiband", "length": 24, "bands": [{"edges": [0, 0.08], "desired": 1},
    {"edges": [0.16, 0.5], "desired": 0}]})";

// Prints one design made in two ways: the first line from the linked library at run time, after
// its version, the second from the header the tool wrote during the build.
constexpr const char* kConsumerMain = R"(#include <morvane/design.hpp>
#include <cstdio>
#include "lowpass.h"
int main() {
  morvane::Problem p;
  p.kind = morvane::Kind::multiband;
  p.length = 24;
  p.bands = {{{0, 0.08}, 1, 1}, {{0.16, 0.5}, 0, 1}};
  const morvane::Design d = morvane::design(p);
  std::printf("%s %zu", morvane::version(), d.words.size());
  for (const auto word : d.words) std::printf(" %d", word);
  std::printf("\n%d", LOWPASS_LENGTH);
  for (const auto word : lowpass) std::printf(" %d", word);
  std::printf("\n");
}
)";

// Spares the test from knowing in which folder below the prefix a file is installed. Returns the
// first match, or an empty path when there is none; a root that does not exist throws instead.
fs::path find_below(const fs::path& root, const std::string& name) {
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().filename() == name) return entry.path();
  }
  return {};
}

TEST(Install, GivesBothProgramsTheHeaderAndAPackageAnotherProjectFinds) {
#ifdef MORVANE_SANITIZED
  GTEST_SKIP() << "an instrumented library needs an instrumented consumer";
#endif
  ScratchDirectory dir("install");
  const fs::path prefix = dir / "prefix";
  const std::string cmake = std::string("'") + MORVANE_CMAKE + "'";
  // --prefix replaces the install prefix the build tree was configured with, so everything lands
  // in the scratch directory.
  ASSERT_TRUE(testing::shell(
      cmake + " --install '" + MORVANE_BUILD_DIR + "' --prefix '" + prefix.string() + "'",
      dir / "install.log"))
      << testing::read_file(dir / "install.log");

  EXPECT_TRUE(fs::exists(prefix / "bin" / "morvane"));
  EXPECT_TRUE(fs::exists(prefix / "bin" / "morvane-design"));
  EXPECT_TRUE(fs::exists(prefix / "include" / "morvane" / "design.hpp"));
  // find_package(Morvane 1) reads the first two files, the second to compare the version asked
  // for; the third holds the function the consumer calls.
  EXPECT_FALSE(find_below(prefix, "MorvaneConfig.cmake").empty());
  EXPECT_FALSE(find_below(prefix, "MorvaneConfigVersion.cmake").empty());
  EXPECT_FALSE(find_below(prefix, "MorvaneFilter.cmake").empty());
  // Only the public header is installed.
  EXPECT_TRUE(find_below(prefix, "design_problem.hpp").empty());

  ASSERT_TRUE(testing::shell("'" + (prefix / "bin" / "morvane-design").string() + "' --version",
                             dir / "version.txt"));
  // shell() sends both channels to the file, so the exact comparison also requires that nothing
  // came out on the error channel.
  EXPECT_EQ(testing::read_file(dir / "version.txt"),
            std::string("morvane-design ") + version() + "\n");

  const fs::path source = dir / "consumer";
  fs::create_directories(source);
  testing::write_file(source / "CMakeLists.txt", kConsumerCmake);
  testing::write_file(source / "main.cpp", kConsumerMain);
  testing::write_file(source / "lowpass.json", kConsumerProblem);
  const fs::path build = dir / "consumer-build";
  // CMAKE_PREFIX_PATH points the consumer at the installed package. --verbose makes the build
  // print its commands, and the last check of this test needs them to see which tool was run.
  ASSERT_TRUE(testing::shell(cmake + " -S '" + source.string() + "' -B '" + build.string() +
                                 "' -DCMAKE_PREFIX_PATH='" + prefix.string() + "' && " + cmake +
                                 " --build '" + build.string() + "' --verbose",
                             dir / "consumer.log"))
      << testing::read_file(dir / "consumer.log");
  ASSERT_TRUE(testing::shell("'" + (build / "consumer").string() + "'", dir / "consumer.out"));

  // The same problem a third time, designed in this process, gives the words both lines of the
  // consumer must show.
  Problem p;
  p.kind = Kind::multiband;
  p.length = 24;
  p.bands = {{{0, 0.08}, 1, 1}, {{0.16, 0.5}, 0, 1}};
  // The library's words, then the header's.
  std::string words;
  // Each word brings its own leading space, so the string can follow the count 24 directly.
  for (const auto word : design(p).words) words += " " + std::to_string(word);
  EXPECT_EQ(testing::read_file(dir / "consumer.out"),
            std::string(version()) + " 24" + words + "\n24" + words + "\n");
  // The header was designed by the installed tool (the build's commands are
  // in its log).
  EXPECT_NE(
      testing::read_file(dir / "consumer.log").find((prefix / "bin" / "morvane-design").string()),
      std::string::npos);
}

}  // namespace
}  // namespace morvane
