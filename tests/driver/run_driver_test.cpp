/*
 * Plays complete console sessions against the driver and checks the console bytes, the error line,
 * the output files and the exit status. The answers are consumed strictly in order: file name,
 * option menu, problem data, end-of-problem menu. One line too many or too few therefore shifts
 * every later answer to the wrong prompt. Tests go through run_session, except the two that need a
 * file system with special behaviour, which call run_program with their own streams.
 */
#include "driver/run_driver.hpp"

#include <gtest/gtest.h>

#include "support/full_sink.hpp"
#include "support/lines.hpp"
#include "support/session.hpp"

namespace morvane {
namespace {

using testing::count_of;
using testing::crlf_lines;
using testing::run_session;

// A short passband/stopband problem: its answers from the band count to the
// weights, then the answer to the detailed-plot question.
constexpr std::string_view kProblem = "2\n3\n1\n0\n.1\n.2\n.5\n1\n0\n1\n1\n0\n";

// The kind answer is a parameter because "," is an empty entry that keeps the kind already in
// force, which the tests on keeping and resetting the kind rely on.
std::string problem_answers(std::string_view kind_answer) {
  return std::string(kind_answer) + "\n" + std::string(kProblem);
}

// Everything the console shows before the first answer is read. Typed answers are not echoed into
// the captured console, so expected texts can be joined end to end.
const std::string kBannerAndQuestion =
    "        *************************************************************\r\n"
    "        *                                                           *\r\n"
    "        *                         MORVANE                           *\r\n"
    "        *                                                           *\r\n"
    "        *  A PROGRAM FOR DESIGNING OPTIMAL FINITE IMPULSE RESPONSE  *\r\n"
    "        *                                                           *\r\n"
    "        *                      DIGITAL FILTERS                      *\r\n"
    "        *                                                           *\r\n"
    "        *************************************************************\r\n"
    " WHAT IS THE NAME FOR THE DISK OUTPUT FILE? \r\n"
    "  THE GENERAL FORM IS  D:NNNNNNNN.EEE\r\n"
    "\r\n";

const std::string kMenu =
    "\r\n"
    "         YOUR AVAILABLE OPTIONS ARE:\r\n"
    "              1.   MULTIPLE PASSBAND + STOPBAND. (10 MAX.)\r\n"
    "              2.   DIFFERENTIATOR.\r\n"
    "              3.   HILBERT TRANSFORMER.\r\n"
    "              4.   EXIT FROM THE PROGRAM.\r\n"
    "  CHOOSE AN OPTION BY NUMBER.\r\n";

// The name is printed in a field of fourteen characters: out.txt takes seven and seven blanks
// follow.
TEST(RunDriver, AnswerFourStopsAndLeavesTheHeaderInTheFile) {
  const auto s = run_session("out.txt\n4\n");
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.console, kBannerAndQuestion + kMenu + "Stop - Program terminated.\r\n");
  EXPECT_EQ(s.file("out.txt"),
            crlf_lines({"", "", "                   ***   START OF THE NEXT FILTER PROBLEM   ***",
                        "                           THIS FILE IS;   out.txt       ", ""}));
  EXPECT_EQ(s.error, "");
}

TEST(RunDriver, OptionMenuErrorsAndOutOfRangeAnswers) {
  // TWO and 2.0 are input errors; 0, 5 and -1 only repeat the question, and
  // an empty entry then keeps the -1 the menu last read.
  const auto s = run_session("out.txt\nTWO\n2.0\n0\n5\n-1\n,\n4\n");
  EXPECT_EQ(s.status, 0);
  // After a bad answer only this last line of the menu is shown again, not the list of options.
  const std::string question = "  CHOOSE AN OPTION BY NUMBER.\r\n";
  const std::string message = "\r\nPLEASE USE PROPER ENTRY FORMAT.\r\n\r\n";
  // Two message and question pairs answer TWO and 2.0. Four bare questions follow, for 0, 5, -1
  // and the empty entry, before 4 ends the run.
  EXPECT_EQ(s.console, kBannerAndQuestion + kMenu + message + question + message + question +
                           question + question + question + question +
                           "Stop - Program terminated.\r\n");
}

// The header prints the fourteen-character field as typed, with its two leading blanks and two
// blanks of padding, while the file is opened as padded.txt. The 26-letter name is cut after the
// letter n.
TEST(RunDriver, ANameIsCutToFourteenCharactersAndOpenedWithoutItsBlanks) {
  const auto s = run_session("  padded.txt\n4\n");
  EXPECT_NE(s.file("padded.txt").find("THIS FILE IS;     padded.txt  \r\n"), std::string::npos);
  const auto long_name = run_session("abcdefghijklmnopqrstuvwxyz\n4\n");
  EXPECT_NE(long_name.file("abcdefghijklmn"), "<no such file>");
}

// The blank entry in the argument list is passed over and first.out is taken without its
// surrounding blanks. After the first problem, 2 asks for a new file, and the second blank name
// moves on to second.out, so arguments are used up from one question to the next.
TEST(RunDriver, ABlankNameTakesTheNextCommandLineArgument) {
  const auto s =
      run_session("\n" + problem_answers("1") + "2\n\n4\n", {"   ", " first.out ", "second.out"});
  EXPECT_EQ(s.status, 0);
  // The header shows the name as typed, here fourteen blanks after the three that belong to the
  // text, and not the argument that was opened instead.
  EXPECT_NE(s.file("first.out").find("THIS FILE IS;                 \r\n"), std::string::npos);
  EXPECT_NE(s.file("second.out"), "<no such file>");
  EXPECT_EQ(count_of(s.console, "UNIT 44?"), 0);
}

// The empty line answers the file question and the line of blanks answers the first UNIT 44
// prompt, so the request appears twice before typed.out is accepted. The prompt has no line break
// of its own, which is why the second request follows it directly.
TEST(RunDriver, WithNoArgumentLeftTheNameIsAskedOnThePromptLine) {
  const auto s = run_session("\n   \ntyped.out\n4\n");
  EXPECT_EQ(s.status, 0);
  const std::string asked = "File name missing or blank - please enter file name\r\nUNIT 44? ";
  EXPECT_NE(s.console.find(kBannerAndQuestion + asked + asked + kMenu), std::string::npos)
      << s.console;
  EXPECT_NE(s.file("typed.out"), "<no such file>");
}

TEST(RunDriver, AFileThatCannotBeOpenedBringsTheQuestionAgain) {
  std::istringstream input("locked.txt\nfree.txt\n4\n");
  text::StringSink console, error;
  text::MemoryFileSystem files;
  // The refusal applies to this one name, so the next answer, free.txt, can be opened and the run
  // ends normally.
  files.refuse("locked.txt");
  const int status = run_program({input, console, error, files, {}, false});
  EXPECT_EQ(status, 0);
  // The question comes back straight after the report, without the banner that opened the session.
  EXPECT_NE(console.bytes().find("  THE GENERAL FORM IS  D:NNNNNNNN.EEE\r\n\r\n\r\n\r\n"
                                 " ***  CHECK THE STATUS OF THE OUTPUT UNIT ***\r\n\r\n\r\n"
                                 " WHAT IS THE NAME FOR THE DISK OUTPUT FILE? \r\n"),
            std::string::npos)
      << console.bytes();
  EXPECT_NE(files.contents("free.txt"), nullptr);
}

// The first problem sets kind 3. After 1 the empty entry keeps it, so a.txt holds two Hilbert
// problems under two headers. After 2 the kind is back at its starting value, and the same empty
// entry gives a bandpass problem in b.txt.
TEST(RunDriver, TheKindIsKeptAfterOneAndResetAfterTwo) {
  const auto s = run_session("a.txt\n" + problem_answers("3") + "1\n" + problem_answers(",") +
                             "2\nb.txt\n" + problem_answers(",") + "3\n");
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(count_of(s.file("a.txt"), "\r\n HILBERT TRANSFORMER\r\n\r\n THE NUMBER OF BANDS"), 2);
  EXPECT_EQ(count_of(s.file("a.txt"), "START OF THE NEXT FILTER PROBLEM"), 2);
  EXPECT_EQ(count_of(s.file("b.txt"), "\r\n BANDPASS FILTER\r\n\r\n THE NUMBER OF BANDS"), 1);
}

// Reopening replaces the contents: the first problem is gone and just the new header remains.
TEST(RunDriver, TheSameNameAgainStartsTheFileAfresh) {
  const auto s = run_session("a.txt\n" + problem_answers("1") + "2\na.txt\n4\n");
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.file("a.txt"),
            crlf_lines({"", "", "                   ***   START OF THE NEXT FILTER PROBLEM   ***",
                        "                           THIS FILE IS;   a.txt         ", ""}));
}

// The menu appears four times, once for each of the answers empty, " 1", "x" and "1abc". The blank
// before the 1 counts as the first character, so " 1" is not accepted, while "1abc" is read as 1.
// It leads back to the option menu with a second header in the same file.
TEST(RunDriver, OnlyAFirstCharacterOneTwoOrThreeLeavesTheEndOfProblemMenu) {
  const auto s = run_session("a.txt\n" + problem_answers("1") + "\n 1\nx\n1abc\n4\n");
  EXPECT_EQ(s.status, 0);
  const std::string menu = "THE CURRENT DATA FILE IS   a.txt         \r\n";
  EXPECT_EQ(count_of(s.console, menu), 4);
  EXPECT_EQ(count_of(s.file("a.txt"), "START OF THE NEXT FILTER PROBLEM"), 2);
}

// The answers stop right before the prompt described by the second member, which serves as the
// label in failure messages.
struct EndOfInputCase {
  const char* answers;
  const char* where;
};

class EndOfInput : public ::testing::TestWithParam<EndOfInputCase> {};

TEST_P(EndOfInput, EndsTheRunWithAReportAndKeepsTheFile) {
  const auto s = run_session(GetParam().answers);
  EXPECT_EQ(s.status, 1) << GetParam().where;
  EXPECT_EQ(s.error, "morvane: the console input ended before the answer\n");
  // The input may end while a prompt is still open on its line, and the console has to be left at
  // the start of a fresh line all the same.
  EXPECT_TRUE(s.console.ends_with("\r\n")) << GetParam().where;
  // Running out of input is not treated as a badly formed entry, which would repeat the question
  // with nothing left to read.
  EXPECT_EQ(count_of(s.console, "PLEASE USE PROPER ENTRY FORMAT."), 0);
}

// Two bands need four edges, two functions and two weights. The last three cases supply one edge,
// one function and one weight, so the input ends in the middle of a group.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndOfInput,
    ::testing::Values(EndOfInputCase{"", "the output file question"},
                      EndOfInputCase{"\n", "the blank-name line"},
                      EndOfInputCase{"a.txt\n", "the option menu"},
                      EndOfInputCase{"a.txt\n1\n", "the band count"},
                      EndOfInputCase{"a.txt\n1\n2\n3\n1\n0\n", "an edge"},
                      EndOfInputCase{"a.txt\n1\n2\n3\n1\n0\n.1\n.2\n.5\n1\n", "a band function"},
                      EndOfInputCase{"a.txt\n1\n2\n3\n1\n0\n.1\n.2\n.5\n1\n0\n1\n", "a weight"}));

// The band count and the filter length reach the file before the later answers are read, so they
// survive a run that breaks off.
TEST(RunDriver, TheFileKeepsWhatWasWrittenBeforeTheInputEnded) {
  const auto s = run_session("a.txt\n1\n2\n3\n");
  EXPECT_EQ(s.status, 1);
  EXPECT_TRUE(s.file("a.txt").ends_with(crlf_lines(
      {" BANDPASS FILTER", "", " THE NUMBER OF BANDS =    2", " THE FILTER LENGTH  =     3"})));
}

// Opening succeeds and the failure comes from the sink. This separates a full disk, which ends the
// run, from a refused name, which repeats the question.
class FullFileSystem : public text::FileSystem {
 public:
  std::unique_ptr<text::Sink> open(const std::string&, Access) override {
    return std::make_unique<testing::FullSink>();
  }
};

TEST(RunDriver, AFileThatCannotBeWrittenEndsTheRunWithOneLine) {
  std::istringstream input("full.txt\n4\n");
  text::StringSink console, error;
  FullFileSystem files;
  EXPECT_EQ(run_program({input, console, error, files, {}, false}), 1);
  EXPECT_EQ(error.bytes(),
            "morvane: cannot write the output file full.txt: No space left on device\n");
}

}  // namespace
}  // namespace morvane

namespace morvane {
namespace {

// The name con.lst selects the console device and not a disk file. The header lines start one
// column further left here than they do in a file.
TEST(RunDriver, TheConsoleAsOutputFileInterleavesWithItsOwnLineBreaks) {
  const auto s = testing::run_session("con.lst\n4\n");
  EXPECT_EQ(s.status, 0);
  // The header goes to the console device, whose first record finds no
  // line pending of its own; the console's question follows on the same
  // screen line discipline it had before.
  EXPECT_NE(s.console.find("  THE GENERAL FORM IS  D:NNNNNNNN.EEE\r\n\r\n\r\n"
                           "\r\n                  ***   START OF THE NEXT FILTER PROBLEM   ***"
                           "\r\n                          THIS FILE IS;   con.lst       \r\n"
                           "\r\n         YOUR AVAILABLE OPTIONS ARE:"),
            std::string::npos)
      << s.console;
  // Nothing may be created in the file system under the device's name.
  EXPECT_EQ(s.files.files().size(), 0u);
}

}  // namespace
}  // namespace morvane
