// Failures of the channels and of the input, injected at every point of a
// session: each run must end with one line on the error channel and status
// 1, keeping everything it wrote before the failure.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "driver/run_driver.hpp"
#include "support/lines.hpp"
#include "support/session.hpp"
#include "text/sink.hpp"

namespace morvane {
namespace {

namespace fs = std::filesystem;

// Two problems in one file: a lowpass with the detailed plot, then (after
// "1") a differentiator without it, then the stop.
const std::string kTwoProblems =
    "out.txt\n1\n2\n24\n1\n0\n.08\n.16\n.5\n1\n0\n1\n1\n1\n"
    "1\n"
    "2\n2\n20\n1\n0\n.3\n.35\n.5\n1\n0\nx\n"
    "3\n";

// Counts the writes, flushes and closes of the channels it watches and
// fails the k-th one and every one after it, as a disk that has filled up.
struct FaultPlan {
  int fail_at = 0;  // 0: never
  // Counts on with no fault set and after the fault has struck; the clean run's count gives the
  // loops below their last k.
  int operations = 0;
  // Tells whether the present operation has to fail. It is counted first, so operations are
  // numbered from 1: with fail_at 3, the first two calls return false and each later one true.
  bool next() {
    ++operations;
    return fail_at != 0 && operations >= fail_at;
  }
};

// Holds only references: the wrapped sink and the plan must both outlive it.
class FaultySink : public text::Sink {
 public:
  FaultySink(text::Sink& inner, FaultPlan& plan) : inner_(inner), plan_(plan) {}
  // The plan is asked first, so every attempt is counted, and a failing one never reaches the
  // inner sink. That sink therefore keeps exactly the bytes accepted before the fault.
  bool write(std::string_view bytes) override { return !plan_.next() && inner_.write(bytes); }
  bool flush() override { return !plan_.next() && inner_.flush(); }
  bool close() override { return !plan_.next() && inner_.close(); }
  std::string error() const override { return "No space left on device"; }

 private:
  text::Sink& inner_;
  FaultPlan& plan_;
};

// Files opened through one instance share one plan, so the count runs on from file to file.
class FaultyFileSystem : public text::FileSystem {
 public:
  explicit FaultyFileSystem(FaultPlan& plan) : plan_(plan) {}
  std::unique_ptr<text::Sink> open(const std::string& path, Access access) override {
    // Gives the wrapper ownership of the sink it wraps. The base is initialized before `held`, so
    // *inner is taken while `inner` still owns the sink; moving the pointer afterwards leaves the
    // sink where it is and the reference valid.
    struct Owning : FaultySink {
      Owning(std::unique_ptr<text::Sink> inner, FaultPlan& plan)
          : FaultySink(*inner, plan), held(std::move(inner)) {}
      std::unique_ptr<text::Sink> held;
    };
    std::unique_ptr<text::Sink> inner = memory.open(path, access);
    // A refused open is passed on as null, and opening is not counted as an operation.
    if (inner == nullptr) return nullptr;
    return std::make_unique<Owning>(std::move(inner), plan_);
  }
  // Public so that the contents can be read after the run, past the faulty sinks.
  text::MemoryFileSystem memory;

 private:
  FaultPlan& plan_;
};

struct FaultyRun {
  int status;
  std::string console;
  std::string error;
  std::string file;
  int file_operations;
  int console_operations;
};

// Each call builds its plans, files and channels afresh, so no count or byte carries over. 0 for a
// channel means it never fails.
FaultyRun run_with_faults(int file_fault, int console_fault) {
  FaultPlan file_plan{file_fault};
  FaultPlan console_plan{console_fault};
  FaultyFileSystem files(file_plan);
  text::StringSink console_bytes, error;
  FaultySink console(console_bytes, console_plan);
  std::istringstream input(kTwoProblems);
  const int status = run_program({input, console, error, files, {}, false});
  // The console can fail before out.txt is opened. The contents are then null and reported as an
  // empty string, which still counts as a beginning of the clean file.
  const std::string* file = files.memory.contents("out.txt");
  return {status,
          console_bytes.bytes(),
          error.bytes(),
          file ? *file : std::string(),
          file_plan.operations,
          console_plan.operations};
}

// The first newline must also be the last character. An empty text fails at the prefix, so size()
// - 1 is not reached with a size of 0.
bool is_one_report_line(const std::string& error) {
  return error.starts_with("morvane: ") && error.find('\n') == error.size() - 1;
}

TEST(FaultInjection, AFailureAtAnyWriteFlushOrCloseOfTheFileEndsTheRunCleanly) {
  const FaultyRun clean = run_with_faults(0, 0);
  ASSERT_EQ(clean.status, 0);
  // Guards the loop below: with hardly any operations counted it would pass without testing much.
  ASSERT_GT(clean.file_operations, 100);
  for (int k = 1; k <= clean.file_operations; ++k) {
    const FaultyRun run = run_with_faults(k, 0);
    ASSERT_EQ(run.status, 1) << "file failure at operation " << k;
    ASSERT_TRUE(is_one_report_line(run.error)) << k << ": " << run.error;
    ASSERT_NE(run.error.find("the output file out.txt"), std::string::npos) << run.error;
    // What was written must be a beginning of the clean file: bytes may be missing at the end, but
    // none changed, repeated or added.
    ASSERT_TRUE(clean.file.starts_with(run.file)) << "file damaged, failure at " << k;
    ASSERT_TRUE(clean.console.starts_with(run.console)) << "console damaged, failure at " << k;
  }
}

TEST(FaultInjection, AFailureAtAnyWriteOrFlushOfTheConsoleEndsTheRunCleanly) {
  const FaultyRun clean = run_with_faults(0, 0);
  ASSERT_GT(clean.console_operations, 100);
  for (int k = 1; k <= clean.console_operations; ++k) {
    const FaultyRun run = run_with_faults(0, k);
    ASSERT_EQ(run.status, 1) << "console failure at operation " << k;
    ASSERT_TRUE(is_one_report_line(run.error)) << k << ": " << run.error;
    ASSERT_NE(run.error.find("the console"), std::string::npos) << run.error;
    ASSERT_TRUE(clean.console.starts_with(run.console)) << "console damaged, failure at " << k;
    // The file is still flushed and closed, and keeps everything written.
    ASSERT_TRUE(clean.file.starts_with(run.file)) << "file damaged, failure at " << k;
  }
}

TEST(FaultInjection, TheInputEndingAtEachPromptKeepsWhatWasWritten) {
  const testing::Session clean = testing::run_session(kTwoProblems);
  ASSERT_EQ(clean.status, 0);
  // Cut the answers after each line: every prompt of the session in turn,
  // the detailed-plot answer and both menus among them.
  std::size_t cut = 0;
  int prompts = 0;
  while ((cut = kTwoProblems.find('\n', cut)) != std::string::npos) {
    // Steps past the newline, so the last answer kept is complete and the next search starts on
    // the following line.
    ++cut;
    if (cut == kTwoProblems.size()) break;
    const testing::Session s = testing::run_session(kTwoProblems.substr(0, cut));
    ++prompts;
    ASSERT_EQ(s.status, 1) << "input cut after " << cut << " bytes";
    ASSERT_EQ(s.error, "morvane: the console input ended before the answer\n");
    ASSERT_TRUE(clean.file("out.txt").starts_with(s.file("out.txt")));
    // At the end of the input the program closes the prompt's line with "\r\n", which an answered
    // session does not have at this place. These two bytes are taken off before comparing.
    ASSERT_TRUE(clean.console.starts_with(s.console.substr(0, s.console.size() - 2)));
    ASSERT_TRUE(s.console.ends_with("\r\n"));
  }
  // kTwoProblems has 27 lines, and the cut after the last one is the whole session, which the loop
  // leaves out: 26 remain.
  EXPECT_EQ(prompts, 26);
}

TEST(FaultInjection, TheInputEndingAtTheDetailedPlotAnswerLeavesTheFileAfterThePlotAxis) {
  // The text searched for begins with the first problem's last answer, the one for the detailed
  // plot, followed by the menu's 1 and the second problem's 2, 2 and 20. The 13 answers before it
  // are kept.
  const std::string answers = kTwoProblems.substr(0, kTwoProblems.find("1\n1\n2\n2\n20"));
  const testing::Session s = testing::run_session(answers);
  EXPECT_EQ(s.status, 1);
  EXPECT_TRUE(s.file("out.txt").ends_with(
      "]....... .1 ...... .2 ...... .3 ...... .4 ...... .5 NORM. SAMPLE RATE \r\n"));
}

// A run of the program itself, with its channels redirected by the shell.
int run_binary(const fs::path& dir, const std::string& redirections) {
  // The cd comes first, so the redirections and the output file named in the answers are all taken
  // relative to `dir`.
  const std::string command =
      "cd '" + dir.string() + "' && '" + MORVANE_BINARY + "' " + redirections;
  const int status = std::system(command.c_str());
  // -1 stands for a shell that did not exit normally and matches none of the statuses the tests
  // expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as an empty string, the same as an empty file. Binary mode
// keeps each "\r\n" as it was written.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class OnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep apart tests that run at the same time; a directory
    // left under the same name is removed first.
    dir_ = fs::temp_directory_path() /
           ("morvane-faults-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The temporary stream is closed at the end of the statement, so the answers are complete on
    // disk before a program reads them.
    std::ofstream(dir_ / "answers.txt") << kTwoProblems;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(OnDisk, AnOutputFileOnAFullDeviceIsReported) {
  // /dev/full can be opened but refuses every write for lack of space, so the failure comes from
  // writing and not from opening.
  std::ofstream(dir_ / "full.txt") << "/dev/full\n1\n";
  EXPECT_EQ(run_binary(dir_, "< full.txt > console.txt 2> error.txt"), 1);
  const std::string error = read_file(dir_ / "error.txt");
  EXPECT_EQ(error, "morvane: cannot write the output file /dev/full: No space left on device\n");
}

TEST_F(OnDisk, AConsoleOnAFullDeviceIsReported) {
  EXPECT_EQ(run_binary(dir_, "< answers.txt > /dev/full 2> error.txt"), 1);
  EXPECT_EQ(read_file(dir_ / "error.txt"),
            "morvane: cannot write the console: No space left on device\n");
}

TEST_F(OnDisk, AFileThatCannotBeOpenedBringsTheQuestionAgain) {
  fs::create_directories(dir_ / "folder");
  std::ofstream(dir_ / "locked.txt") << "old";
  ::chmod((dir_ / "locked.txt").c_str(), 0444);
  // Root may write to a file despite its mode, so locked.txt would open and lose its contents. As
  // root the name is left out, and the question comes back for two names, not three.
  const bool root = ::geteuid() == 0;
  std::ofstream(dir_ / "names.txt") << "folder\nmissing/x.txt\n"
                                    << (root ? "" : "locked.txt\n") << "good.txt\n4\n";
  EXPECT_EQ(run_binary(dir_, "< names.txt > console.txt 2> error.txt"), 0);
  const std::string console = read_file(dir_ / "console.txt");
  EXPECT_EQ(testing::count_of(console, "***  CHECK THE STATUS OF THE OUTPUT UNIT ***"),
            root ? 2 : 3);
  EXPECT_TRUE(fs::exists(dir_ / "good.txt"));
  // A file that refused to open is left as it was.
  EXPECT_EQ(read_file(dir_ / "locked.txt"), "old");
}

TEST_F(OnDisk, AWholeSessionOnDiskMatchesTheSessionInMemory) {
  EXPECT_EQ(run_binary(dir_, "< answers.txt > console.txt 2> error.txt"), 0);
  // The session in memory is the reference: real files and redirected channels must give the same
  // bytes, line ends included.
  const testing::Session memory = testing::run_session(kTwoProblems);
  EXPECT_EQ(read_file(dir_ / "console.txt"), memory.console);
  EXPECT_EQ(read_file(dir_ / "out.txt"), memory.file("out.txt"));
  EXPECT_EQ(read_file(dir_ / "error.txt"), "");
}

}  // namespace
}  // namespace morvane
