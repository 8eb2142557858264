// Whole runs of the program compared byte for byte with recorded sessions:
// the answers typed, every byte of the console, every byte of the output
// file, and the exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/session.hpp"

namespace morvane {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the CRLF line ends as recorded. A file that cannot be opened reads as an empty
// string.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

fs::path fixture(const std::string& run) { return fs::path(MORVANE_FIXTURES) / run; }

class ReferenceRun : public ::testing::TestWithParam<std::string> {};

TEST_P(ReferenceRun, MatchesTheRecordedSessionByteForByte) {
  const fs::path dir = fixture(GetParam());
  const auto s = testing::run_session(read_file(dir / "input.txt"));
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.error, "");
  EXPECT_EQ(s.console, read_file(dir / "console.txt"));
  EXPECT_EQ(s.file("out.txt"), read_file(dir / "out.txt"));
}

// Runs the built executable through the shell, so real standard streams and disk files are covered
// as well as the in-process session. The command changes directory before it uses the binary and
// the input file, so both paths have to be absolute.
TEST_P(ReferenceRun, TheProgramItselfWritesTheSameBytesToDisk) {
  const fs::path dir = fixture(GetParam());
  // The run name and the process id keep test processes running at the same time out of each
  // other's directories.
  const fs::path work =
      fs::temp_directory_path() / ("morvane-" + GetParam() + "-" + std::to_string(::getpid()));
  // A directory left by an earlier process with the same id would mix old output into this run.
  fs::remove_all(work);
  fs::create_directories(work);
  const std::string command = "cd '" + work.string() + "' && '" + MORVANE_BINARY + "' < '" +
                              (dir / "input.txt").string() + "' > console.txt";
  const int status = std::system(command.c_str());
  // WEXITSTATUS has a meaning only after a normal exit, so a run killed by a signal stops the test
  // here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_file(work / "console.txt"), read_file(dir / "console.txt"));
  EXPECT_EQ(read_file(work / "out.txt"), read_file(dir / "out.txt"));
  fs::remove_all(work);
}

// Each value names both a fixture directory and the test instance, so it may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Runs, ReferenceRun,
                         ::testing::Values("lowpass24", "lowpass33_hz8000", "differentiator20",
                                           "hilbert20", "menu_reprompts",
                                           "differentiator_hz_then_hilbert"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace morvane
