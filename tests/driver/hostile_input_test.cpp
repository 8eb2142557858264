// Junk where answers are expected: every run still ends in order, and a
// number prompt takes a junk line as an input error.
#include <gtest/gtest.h>

#include "support/lines.hpp"
#include "support/session.hpp"

namespace morvane {
namespace {

using testing::count_of;
using testing::run_session;

// Answers for one complete problem, from the band count on. The closing 3 leaves the
// end-of-problem menu, so a run that finishes with this block ends with status 0.
const std::string kProblem = "2\n24\n1\n0\n.08\n.16\n.5\n1\n0\n1\n1\n0\n3\n";
constexpr std::string_view kMessage = "PLEASE USE PROPER ENTRY FORMAT.";

// The octal escape in "1\0002" stops after three digits, so the bytes are 1, NUL, 2, and the
// explicit length keeps the string from ending at the NUL. The two ten-digit integers lie one step
// outside the 32-bit range.
std::vector<std::string> junk_lines() {
  return {std::string(1 << 20, '7'),
          std::string(1 << 20, 'x'),
          std::string("1\0002", 3),
          "\xff\xfe\xc3\x28",
          "2147483648",
          "-2147483649",
          "1e309",
          "0*5",
          "2.5*3",
          "16#",
          "37#1",
          "1#0",
          "'1'",
          "(1)"};
}

TEST(HostileInput, AJunkLineAtANumberPromptIsAnInputError) {
  const auto clean = run_session("out.txt\n1\n" + kProblem);
  ASSERT_EQ(clean.status, 0);
  for (const std::string& junk : junk_lines()) {
    // Once at the option menu and once at the band count.
    const auto s = run_session("out.txt\n" + junk + "\n1\n" + junk + "\n" + kProblem);
    EXPECT_EQ(s.status, 0) << junk.substr(0, 20);
    EXPECT_EQ(count_of(s.console, kMessage), 2) << junk.substr(0, 20);
    // Rejected lines leave no trace in the output file, which has to match the clean run byte for
    // byte.
    EXPECT_EQ(s.file("out.txt"), clean.file("out.txt")) << junk.substr(0, 20);
  }
}

TEST(HostileInput, AnEndlessNameIsCutToItsFirstFourteenCharacters) {
  const std::string name(1 << 20, 'n');
  const auto s = run_session(name + "\n4\n");
  EXPECT_EQ(s.status, 0);
  EXPECT_NE(s.file(std::string(14, 'n')), "<no such file>");
}

// The blank first line leads to the second prompt. Of the 200 characters typed there, 80 are kept:
// two blanks and 78 letters. The blanks are dropped on opening, hence the 78-letter name.
TEST(HostileInput, TheNameTypedAfterUnit44KeepsAtMostEightyCharacters) {
  const std::string typed = "  " + std::string(198, 'u');
  const auto s = run_session("\n" + typed + "\n4\n");
  EXPECT_EQ(s.status, 0);
  EXPECT_NE(s.file(std::string(78, 'u')), "<no such file>");
}

// Both \xff lines reach the option menu, which gives the two messages. The lengths 8 and 7 carry
// the name past its NUL, with and without the newline.
TEST(HostileInput, ANulByteOrInvalidUtf8InAnAnswerEndsNothing) {
  const std::string answers = std::string("a\0b.txt\n", 8) + "\xff\n\xff\n" + "1\n" + kProblem;
  const auto s = run_session(answers);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(count_of(s.console, kMessage), 2);
  EXPECT_NE(s.file(std::string("a\0b.txt", 7)), "<no such file>");
}

}  // namespace
}  // namespace morvane
