/*
 * Feeds scripted answers to enter_problem and checks the console dialogue, the lines echoed to the
 * output file and the resulting DesignProblem. An answer string holds one line per question, in
 * the order band count, filter length, edge unit, sampling rate if the unit is 2, two edges per
 * band, one value per band and one weight per band; a differentiator takes no weights. A rejected
 * answer uses up its line, so the strings carry further lines for the repeated questions. The
 * tests all go through enter, which packs the three results into one Entered.
 */
#include "entry/problem_entry.hpp"

#include <gtest/gtest.h>

#include "support/captured_report.hpp"
#include "support/lines.hpp"

namespace morvane {
namespace {

using testing::count_of;
using testing::crlf_lines;

struct Entered {
  std::string console;
  std::string file;
  DesignProblem problem;
};

// Takes the problem by value, so a caller can pass earlier contents and keep its own object
// unchanged; kind is overwritten by the argument in any case. enter_problem works on this copy,
// which is returned with both outputs.
Entered enter(FilterKind kind, const std::string& answers, DesignProblem problem = {}) {
  testing::CapturedReport run(answers);
  problem.kind = kind;
  enter_problem(run.writer, run.input, problem);
  run.writer.prepare_for_read();
  return {run.console_bytes(), run.file_bytes(), problem};
}

// Expected after input errors and rejected edges. A count or edge unit out of range, or a slope of
// 2, repeats its question without this message.
constexpr std::string_view kMessage = "PLEASE USE PROPER ENTRY FORMAT.";

TEST(ProblemEntry, EchoesAnAcceptedProblemToTheFile) {
  const Entered e = enter(kMultibandFilter, "2\n31\n1\n0\n.1\n.15\n.3\n1\n0\n1\n-3\n");
  EXPECT_EQ(
      e.file,
      crlf_lines({" THE NUMBER OF BANDS =    2", " THE FILTER LENGTH  =    31", "",
                  " BAND EDGES ARE NORMALIZED TO THE SAMPLING RATE.",
                  "           EDGE #  1 =   .0000", "           EDGE #  2 =   .1000",
                  "           EDGE #  3 =   .1500", "           EDGE #  4 =   .3000", "", "",
                  " BAND #  1 IS A PASSBAND", " BAND #  2 IS A STOPBAND", "",
                  " THE RELATIVE RIPPLE CONSTANTS ARE:", " BAND #  1 RIPPLE CONSTANT =       1.00",
                  " BAND #  2 RIPPLE CONSTANT =      -3.00"}));
  // The last edge of a passband/stopband filter reaches the folding frequency
  // whatever was typed for it; the echo shows what was typed.
  EXPECT_EQ(e.problem.edges(4), 0.5);
  // Normalised edges ask for no sampling rate, and the rate then stands at 1.
  EXPECT_EQ(e.problem.sampling_rate, 1);
  // A negative weight passes entry with its sign.
  EXPECT_EQ(e.problem.weight(2), -3.0);
}

TEST(ProblemEntry, EdgesInHzAreStoredNormalisedAndEchoedInHz) {
  // Unit 2 adds the sampling rate, 8000, before the edges. The weight 0 of band 1 is accepted at
  // entry and echoed as .00.
  const Entered e = enter(kHilbertTransformer, "2\n33\n2\n8000\n0\n1000\n1500\n4000\n1\n1\n0\n1\n");
  EXPECT_EQ(
      e.file,
      crlf_lines({" THE NUMBER OF BANDS =    2", " THE FILTER LENGTH  =    33",
                  " THE SAMPLING RATE IS                 8000", "", " THE BAND EDGES ARE IN Hz.",
                  "", "           EDGE #  1 =                 .000",
                  "           EDGE #  2 =             1000.000",
                  "           EDGE #  3 =             1500.000",
                  "           EDGE #  4 =             4000.000", "", "", " BAND #  1 IS A PASSBAND",
                  " BAND #  2 IS A PASSBAND", "",
                  " THE RELATIVE RIPPLE CONSTANTS ARE:", " BAND #  1 RIPPLE CONSTANT =        .00",
                  " BAND #  2 RIPPLE CONSTANT =       1.00"}));
  // 1000 / 8000 = 0.125 and 4000 / 8000 = 0.5, while the echo above keeps the values in Hz.
  EXPECT_EQ(e.problem.edges(2), 0.125);
  EXPECT_EQ(e.problem.edges(4), 0.5);
}

TEST(ProblemEntry, AnEmptyEdgeInHzIsDividedByTheRateOnceMore) {
  DesignProblem earlier;
  earlier.edges(1) = 0.25;
  // The lone comma leaves edge 1 at its earlier 0.25, which is then treated like a typed value in
  // Hz: 0.25 / 4 = 0.0625. The echo shows it before the division.
  const Entered e = enter(kHilbertTransformer, "2\n33\n2\n4\n,\n1\n1.5\n2\n1\n1\n1\n1\n", earlier);
  EXPECT_EQ(e.problem.edges(1), 0.0625);
  EXPECT_NE(e.file.find("EDGE #  1 =                 .250"), std::string::npos);
}

TEST(ProblemEntry, AnEdgeFailureStartsTheEdgesAgainForEveryCause) {
  // A decreasing edge, an input error, a negative edge and one above 0.5:
  // each brings the message and the new-set lines, then edge 1 again.
  const Entered e =
      enter(kMultibandFilter, "2\n20\n1\n.2\n.1\n0\nX\n-.1\n.6\n0\n.1\n.2\n.5\n1\n0\n1\n1\n");
  // The attempts are .2 then .1, 0 then X, -.1 alone, .6 alone, and at last 0, .1, .2, .5: four
  // failures and five prompts for edge 1.
  EXPECT_EQ(count_of(e.console, kMessage), 4);
  EXPECT_EQ(count_of(e.file,
                     "\r\n    ***   NEW SET OF EDGE DATA   ***\r\n"
                     "   THE FOLDING FREQUENCY WAS EXCEEDED\r\n"),
            4);
  // The line end right after the number restricts the match to prompts, since an echo goes on with
  // an equals sign.
  EXPECT_EQ(count_of(e.console, "EDGE #  1\r\n"), 5);
  // Echoes already written stay in the file.
  EXPECT_EQ(count_of(e.file, "EDGE #  1 =   .2000"), 1);
  // Edge 1 was 0 in the second and in the fifth attempt.
  EXPECT_EQ(count_of(e.file, "EDGE #  1 =   .0000"), 2);
  EXPECT_EQ(e.problem.edges(2), 0.1);
}

TEST(ProblemEntry, EqualEdgesAndTheLimitsThemselvesAreAccepted) {
  // Edge 3 repeats edge 2 at .1 and the outer edges sit on 0 and .5, so the comparisons behind the
  // rejections have to be strict.
  const Entered e = enter(kHilbertTransformer, "2\n21\n1\n0\n.1\n.1\n.5\n1\n0\n1\n1\n");
  EXPECT_EQ(count_of(e.console, kMessage), 0);
  EXPECT_EQ(e.problem.edges(3), 0.1);
}

TEST(ProblemEntry, ABadBandValueBringsThePassbandHeadingBackWhateverTheKind) {
  // A differentiator asks for slopes; an input error brings the slope
  // heading again, a slope of 2 the heading of a passband/stopband filter
  // (with its empty lines in the file).
  const Entered e = enter(kDifferentiator, "2\n21\n1\n0\n.3\n.35\n.5\nX\n1\n2\n1\n0\n");
  // The band answers are X, then 1 and 2, then 1 and 0. X and 2 each send the entry back to band
  // 1.
  const std::string slope_heading = "ENTER THE DESIRED SLOPE FOR EACH BAND.";
  const std::string function_heading = "ENTER THE NUMBER FOR EACH BAND FUNCTION";
  EXPECT_EQ(count_of(e.console, slope_heading), 2);
  EXPECT_EQ(count_of(e.console, function_heading), 1);
  // find gives the first passband heading and rfind the last slope heading, so the slope heading
  // does not return once the other has appeared.
  EXPECT_GT(e.console.find(function_heading), e.console.rfind(slope_heading));
  // Only X is an input error; 2 is a readable number and brings the heading without the message.
  EXPECT_EQ(count_of(e.console, kMessage), 1);
  // The file holds the echo of the first attempt's band 1, the empty lines
  // of the passband heading, the final echoes, and no weight lines.
  EXPECT_NE(
      e.file.find(crlf_lines({"           EDGE #  4 =   .5000", " BAND #  1 IS A PASSBAND", "", "",
                              " BAND #  1 IS A PASSBAND", " BAND #  2 IS A STOPBAND"})),
      std::string::npos)
      << e.file;
  EXPECT_EQ(e.file.find("RIPPLE"), std::string::npos);
  EXPECT_EQ(e.problem.weight(1), 1.0);
  EXPECT_EQ(e.problem.weight(2), 1.0);
  // The weight prompts of a differentiator read nothing.
  EXPECT_NE(e.console.find("THE RIPPLE IS INVERSLY PROPORTIONAL TO FREQUENCY IN THESE BANDS.\r\n"
                           "BAND #  1\r\nBAND #  2\r\n\r\n"),
            std::string::npos);
}

TEST(ProblemEntry, AWeightInputErrorStartsTheWeightsAgainWithoutTheHeading) {
  // The weight answers are 5, X, 2 and 3. The echo of 5 stays in the file, X leads back to band 1,
  // and 2 and 3 are echoed last.
  const Entered e = enter(kMultibandFilter, "2\n21\n1\n0\n.1\n.2\n.5\n1\n0\n5\nX\n2\n3\n");
  EXPECT_EQ(count_of(e.console, "ENTER THE RELATIVE RIPPLE IN EACH BAND"), 1);
  EXPECT_EQ(count_of(e.console, kMessage), 1);
  EXPECT_EQ(count_of(e.file, " THE RELATIVE RIPPLE CONSTANTS ARE:"), 1);
  EXPECT_NE(e.file.find(crlf_lines({" BAND #  1 RIPPLE CONSTANT =       5.00",
                                    " BAND #  1 RIPPLE CONSTANT =       2.00",
                                    " BAND #  2 RIPPLE CONSTANT =       3.00"})),
            std::string::npos);
}

struct WarningCase {
  FilterKind kind;
  const char* answers;
  bool warned;
};

class EvenLengthWarning : public ::testing::TestWithParam<WarningCase> {};

TEST_P(EvenLengthWarning, DependsOnTheLengthAndTheLastBandAlone) {
  const WarningCase& c = GetParam();
  const Entered e = enter(c.kind, c.answers);
  const std::string line = "  WARNING !!  IN GENERAL, FILTERS OF EVEN NUMBERED LENGTH ";
  // The file line has one more leading blank than the console line.
  EXPECT_EQ(count_of(e.console, line), c.warned ? 1 : 0);
  EXPECT_EQ(count_of(e.file, " " + line), c.warned ? 1 : 0);
}

// The second case differs from the first only in its length, 33 for 32, and the third only in its
// band values, 1 and 0 for 0 and 1; either change removes the warning. The last two keep an even
// length and a last band of 1 but change the kind and end below .5, and are still warned.
INSTANTIATE_TEST_SUITE_P(
    Cases, EvenLengthWarning,
    ::testing::Values(WarningCase{kMultibandFilter, "2\n32\n1\n0\n.1\n.2\n.5\n0\n1\n1\n1\n", true},
                      WarningCase{kMultibandFilter, "2\n33\n1\n0\n.1\n.2\n.5\n0\n1\n1\n1\n", false},
                      WarningCase{kMultibandFilter, "2\n32\n1\n0\n.1\n.2\n.5\n1\n0\n1\n1\n", false},
                      WarningCase{kDifferentiator, "2\n32\n1\n0\n.1\n.2\n.4\n0\n1\n", true},
                      WarningCase{kHilbertTransformer, "2\n20\n1\n.05\n.2\n.3\n.45\n1\n1\n1\n1\n",
                                  true}));

TEST(ProblemEntry, EmptyAndOutOfRangeAnswersAskAgain) {
  // In the first problem an empty band count is 0 and out of range; a band
  // count of 2.5 is an input error; 1 and 6 only repeat the question.
  const Entered e = enter(kMultibandFilter,
                          ",\n1\n6\n2.5\n2\n2\n129\n3\n0\n3\n/\n1\n0\n.1\n.2\n.5\n1\n0\n1\n1\n");
  // The band count takes five answers, the length takes 2, 129 and 3, and the edge unit takes 0,
  // 3, a slash and 1.
  EXPECT_EQ(count_of(e.console, "ENTER THE NUMBER OF BANDS, FROM 2 TO 5."), 5);
  EXPECT_EQ(count_of(e.console, "ENTER THE FILTER LENGTH, FROM 3 TO 128."), 3);
  EXPECT_EQ(count_of(e.console, "WILL YOU DEFINE BAND EDGES IN:"), 4);
  EXPECT_EQ(count_of(e.console, kMessage), 1);
  EXPECT_EQ(e.problem.length, 3);
}

TEST(ProblemEntry, ConsoleLinesOfTheHzPath) {
  const Entered e = enter(kHilbertTransformer, "2\n33\n2\n8000\n0\n1000\n1500\n4000\n1\n1\n1\n1\n");
  EXPECT_NE(e.console.find("(HZ)\r\n\r\nENTER THE SAMPLING RATE IN HZ.\r\n\r\n\r\n"
                           "ENTER THE BAND EDGES IN Hz.\r\n\r\nEDGE #  1\r\n"),
            std::string::npos)
      << e.console;
  // ends_with makes the running banner the last thing that entry writes, after the weight
  // questions.
  EXPECT_TRUE(e.console.ends_with(
      "\r\n\r\n                     **********    RUNNING    **********\r\n\r\n"));
}

}  // namespace
}  // namespace morvane
