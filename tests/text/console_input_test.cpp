/*
 * Checks how typed answers are read, first as single lines and then through the console reader.
 * The parameterised tests pass one line to a number parser and compare both the verdict and the
 * target variable, which must stay untouched unless the entry is accepted. The later tests run the
 * reader on an in-memory report and cover blank lines, fixed-width characters and the end of
 * input, where the outcome depends on whether the input counts as a terminal.
 */
#include "text/console_input.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "support/captured_report.hpp"
#include "text/run_ended.hpp"

namespace morvane::text {
namespace {

struct IntegerCase {
  const char* line;
  EntryResult result;
  std::int32_t value;  // the target afterwards; it starts at -99
};

class IntegerEntry : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerEntry, ReadsOneFreeFormInteger) {
  const IntegerCase& c = GetParam();
  // No accepted case in the table yields -99, so finding it afterwards proves that the parser
  // wrote nothing.
  std::int32_t target = -99;
  EXPECT_EQ(parse_integer_entry(c.line, target), c.result) << '"' << c.line << '"';
  EXPECT_EQ(target, c.value) << '"' << c.line << '"';
}

// One-letter names keep the case tables below compact enough to scan.
constexpr auto A = EntryResult::accepted;
constexpr auto E = EntryResult::empty;
constexpr auto X = EntryResult::input_error;

// A count before an asterisk repeats a value: 3*4 gives 4, 2* gives nothing, and a count of zero
// is an error. A number before # is the base, from 2 to 36, so 16#1F is 1 * 16 + 15 = 31. A comma
// or slash ends the entry. The smallest value is written as a subtraction because 2147483648 does
// not fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerEntry,
    ::testing::Values(
        IntegerCase{"   7", A, 7}, IntegerCase{"7 8 9", A, 7}, IntegerCase{"7,8", A, 7},
        IntegerCase{"\t7/", A, 7}, IntegerCase{",", E, -99}, IntegerCase{" /", E, -99},
        IntegerCase{"3*4", A, 4}, IntegerCase{"2*", E, -99}, IntegerCase{"2*,5", E, -99},
        IntegerCase{"0*5", X, -99}, IntegerCase{"2.5*3", X, -99}, IntegerCase{"*4", X, -99},
        IntegerCase{"7.", X, -99}, IntegerCase{"7E0", X, -99}, IntegerCase{"2.5", X, -99},
        IntegerCase{"2.0", X, -99}, IntegerCase{"TWO", X, -99}, IntegerCase{"16#1F", A, 31},
        IntegerCase{"#ff", A, 255}, IntegerCase{"2#101", A, 5}, IntegerCase{"36#z", A, 35},
        IntegerCase{"16#", X, -99}, IntegerCase{"37#1", X, -99}, IntegerCase{"1#0", X, -99},
        IntegerCase{"2#102", X, -99}, IntegerCase{"-16#1", X, -99},
        IntegerCase{"16#7FFFFFFF", A, 2147483647}, IntegerCase{"16#80000000", X, -99},
        IntegerCase{"2147483647", A, 2147483647}, IntegerCase{"-2147483648", A, -2147483647 - 1},
        IntegerCase{"2147483648", X, -99}, IntegerCase{"-2147483649", X, -99},
        IntegerCase{"99999999999999999999999", X, -99}, IntegerCase{"+5", A, 5},
        IntegerCase{"-0", A, 0}, IntegerCase{"'7'", X, -99}, IntegerCase{"(7)", X, -99},
        IntegerCase{"-", X, -99}, IntegerCase{"1.5D2", X, -99}));

struct RealCase {
  const char* line;
  EntryResult result;
  double value;  // starts at -99
};

class RealEntry : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealEntry, ReadsOneFreeFormReal) {
  const RealCase& c = GetParam();
  double target = -99;
  EXPECT_EQ(parse_real_entry(c.line, target), c.result) << '"' << c.line << '"';
  // The comparison is exact, so the parser must round to the same double as the compiler does for
  // the literal.
  EXPECT_EQ(target, c.value) << '"' << c.line << '"';
}

// D works as an exponent letter like E, so 1.5D2 is 150. Numbers too small for a double become 0,
// while 1e-310 survives as a subnormal; numbers too large are errors. A zero mantissa stays 0
// whatever its exponent. Based integers, hexadecimal, nan and inf are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, RealEntry,
    ::testing::Values(RealCase{"7.", A, 7.0}, RealCase{"7E0", A, 7.0}, RealCase{"1.5D2", A, 150.0},
                      RealCase{"1.5d-1", A, 0.15}, RealCase{".08", A, 0.08},
                      RealCase{"-.5", A, -0.5}, RealCase{"+4000", A, 4000},
                      RealCase{"3*.25", A, 0.25}, RealCase{"1e-400", A, 0.0},
                      RealCase{"1e400", X, -99}, RealCase{"1e-310", A, 1e-310},
                      RealCase{"1.7976931348623157e308", A, 1.7976931348623157e308},
                      RealCase{"1.8e308", X, -99}, RealCase{"0e999999999999", A, 0.0},
                      RealCase{"16#1F", X, -99}, RealCase{".", X, -99}, RealCase{"E5", X, -99},
                      RealCase{"1E", X, -99}, RealCase{"1.2.3", X, -99}, RealCase{"nan", X, -99},
                      RealCase{"inf", X, -99}, RealCase{"0x10", X, -99}, RealCase{"1e+", X, -99},
                      RealCase{",", E, -99}));

TEST(ConsoleInput, PassesOverBlankLinesAndEndsThePendingPromptLine) {
  testing::CapturedReport run("\n  \t\n 42 junk\n");
  // The leading blank does not reach the console, as the expected bytes below show. The line stays
  // open until the answer is read, which adds the CR LF.
  run.writer.console().put(" PROMPT");
  std::int32_t value = 0;
  EXPECT_EQ(run.input.read_integer(value), EntryResult::accepted);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(run.console_bytes(), "PROMPT\r\n");
  EXPECT_FALSE(run.writer.console().line_pending());
}

TEST(ConsoleInput, TakesFixedWidthCharactersAsTheyAre) {
  // Each read uses up a whole line: 12 gives 1 and the 2 is dropped, the empty line is padded to a
  // blank, and the third line gives its leading blank. Unlike numbers, characters do not skip
  // blank lines. The last line has 17 letters, of which 14 are kept.
  testing::CapturedReport run("12\n\n 1\nabcdefghijklmnopq\r\n");
  EXPECT_EQ(run.input.read_characters(1), "1");
  EXPECT_EQ(run.input.read_characters(1), " ");
  EXPECT_EQ(run.input.read_characters(1), " ");
  EXPECT_EQ(run.input.read_characters(14), "abcdefghijklmn");
}

TEST(ConsoleInput, TheEndOfAFileOrPipeEndsTheRun) {
  testing::CapturedReport run("");
  std::int32_t value = 0;
  double real = 0;
  // All three reads are tried on the same exhausted input, so the end must be reported again on
  // every call.
  EXPECT_THROW(run.input.read_integer(value), RunEnded);
  EXPECT_THROW(run.input.read_real(real), RunEnded);
  EXPECT_THROW(run.input.read_characters(1), RunEnded);
}

TEST(ConsoleInput, OnATerminalTheEndOfInputIsAnInputErrorAtANumber) {
  StringSink console, error;
  MemoryFileSystem files;
  ReportWriter writer(console, error, files);
  std::istringstream answers("");
  // The reader is built by hand because CapturedReport always passes false for the terminal flag.
  ConsoleInput input(answers, writer, true);
  std::int32_t value = 5;
  EXPECT_EQ(input.read_integer(value), EntryResult::input_error);
  EXPECT_EQ(value, 5);
  // Reading characters has no error result to return, so the end of input ends the run even on a
  // terminal.
  EXPECT_THROW(input.read_characters(14), RunEnded);
}

}  // namespace
}  // namespace morvane::text
