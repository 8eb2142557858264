/*
 * Checks the impulse response listing and the table of band results. write_impulse_response prints
 * each independent coefficient with the index of its mirror and fills the mirror half of the
 * array, so that C(1) to C(N) is complete afterwards. band_deviations divides the overall
 * deviation by the weight of each band and keeps the quotient in single precision;
 * write_band_table prints deviations of that precision, with the edges in the unit of the problem.
 * Two helpers cut the lines under test out of the captured file text.
 */
#include "report/impulse_report.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/captured_report.hpp"

namespace morvane {
namespace {

// The end of a note that only the file carries. The coefficient lines start right behind it and
// its empty line.
constexpr const char* kNoteEnd = "FIXED POINT ARITHMETIC.\r\n\r\n";

// The output file from the first listing line on.
std::string listing_of(const testing::CapturedReport& run) {
  const std::string file = run.file_bytes();
  const std::size_t at = file.find(kNoteEnd);
  // The fixed text makes the comparison fail with a readable value. Without this check, npos plus
  // the length would wrap round to a small offset and return an unrelated part of the file.
  if (at == std::string::npos) return "(no note)";
  return file.substr(at + std::string(kNoteEnd).size());
}

struct SmallCase {
  FilterKind kind;
  int length;
  const char* listing;
  // C(1) .. C(N) after the listing
  std::vector<double> whole;
};

class SmallListing : public ::testing::TestWithParam<SmallCase> {};

TEST_P(SmallListing, ListsTheIndependentHalfAndCompletesTheMirror) {
  const SmallCase& t = GetParam();
  DesignProblem problem;
  problem.kind = t.kind;
  problem.length = t.length;
  const SymmetryCase symmetry = derive_symmetry_case(problem);
  // The lengths are chosen so that one pair of input values serves all cases: (3 + 1) / 2 for the
  // symmetric length 3, 4 / 2 for length 4, and (5 - 1) / 2 for the antisymmetric length 5, whose
  // middle entry is zero.
  ASSERT_EQ(symmetry.term_count, 2);

  Coefficients c;
  for (int j = 1; j <= 10; ++j) c(j) = 99.0;  // left over from an earlier problem
  c(1) = 0.125;
  c(2) = -0.375;
  // The middle entry, C(3) of 5, is handed in as zero together with the independent half.
  if (symmetry.antisymmetric && symmetry.odd_length) c(3) = 0.0;

  testing::CapturedReport run;
  write_impulse_response(run.writer, problem, symmetry, c);
  EXPECT_EQ(listing_of(run), t.listing);
  // C counts from 1 and the vector from 0.
  for (int j = 1; j <= t.length; ++j) EXPECT_EQ(c(j), t.whole[j - 1]) << "C(" << j << ")";
  // At most C(6), still inside the ten entries filled with 99.0 above.
  EXPECT_EQ(c(t.length + 1), 99.0);  // nothing beyond N is touched
}

// For length 3, C(2) is its own mirror and must come through unchanged. For length 4 the Hilbert
// transformer gets C(3) = 0.375 and C(4) = -0.125, the negated C(2) and C(1), while the multiband
// filter repeats both with their signs. At length 5 the differentiator and the Hilbert transformer
// give the same listing.
INSTANTIATE_TEST_SUITE_P(
    HandMade, SmallListing,
    ::testing::Values(SmallCase{kMultibandFilter,
                                3,
                                "                    C(   1) =   .12500000E+00 = C(   3)\r\n"
                                "                    C(   2) =  -.37500000E+00 = C(   2)\r\n",
                                {0.125, -0.375, 0.125}},
                      SmallCase{kHilbertTransformer,
                                4,
                                "                    C(   1) =   .12500000E+00 = -C(   4)\r\n"
                                "                    C(   2) =  -.37500000E+00 = -C(   3)\r\n",
                                {0.125, -0.375, 0.375, -0.125}},
                      SmallCase{kDifferentiator,
                                5,
                                "                    C(   1) =   .12500000E+00 = -C(   5)\r\n"
                                "                    C(   2) =  -.37500000E+00 = -C(   4)\r\n"
                                "                    C(   3) =  0.0\r\n",
                                {0.125, -0.375, 0.0, 0.375, -0.125}},
                      SmallCase{kHilbertTransformer,
                                5,
                                "                    C(   1) =   .12500000E+00 = -C(   5)\r\n"
                                "                    C(   2) =  -.37500000E+00 = -C(   4)\r\n"
                                "                    C(   3) =  0.0\r\n",
                                {0.125, -0.375, 0.0, 0.375, -0.125}},
                      SmallCase{kMultibandFilter,
                                4,
                                "                    C(   1) =   .12500000E+00 = C(   4)\r\n"
                                "                    C(   2) =  -.37500000E+00 = C(   3)\r\n",
                                {0.125, -0.375, -0.375, 0.125}}));

TEST(ImpulseResponseHeader, LengthOnTheConsoleOnlyAndTheNoteInTheFileOnly) {
  DesignProblem problem;
  problem.kind = kHilbertTransformer;
  problem.length = 4;
  // All coefficients stay zero, which shows that the minus sign before the mirror index comes from
  // the symmetry and not from the values.
  Coefficients c;
  testing::CapturedReport run;
  write_impulse_response(run.writer, problem, derive_symmetry_case(problem), c);
  run.writer.prepare_for_read();
  const std::string title =
      "\r\n"
      "                         FINITE IMPULSE RESPONSE (FIR)\r\n"
      "                         LINEAR PHASE DIGITAL FILTER \r\n"
      "                          REMEZ EXCHANGE ALGORITHM\r\n"
      "\r\n"
      "     HILBERT TRANSFORMER\r\n"
      "\r\n";
  // There are 70 asterisks here and 69 on the console: the first character of the record is
  // dropped there even when it is not a blank.
  EXPECT_EQ(run.file_bytes(), std::string(70, '*') + "\r\n" + title +
                                  "\r\n"
                                  "                         ***** IMPULSE RESPONSE *****\r\n"
                                  "\r\n"
                                  " THESE ARE UNSCALED RESULTS WHICH ARE NOT OPTIMIZED FOR FIXED "
                                  "POINT ARITHMETIC.\r\n"
                                  "\r\n"
                                  "                    C(   1) =   .00000000E+00 = -C(   4)\r\n"
                                  "                    C(   2) =   .00000000E+00 = -C(   3)\r\n");
  // The console goes straight from the IMPULSE RESPONSE heading to the coefficients, without the
  // empty lines that surround the note in the file.
  EXPECT_EQ(run.console_bytes(), std::string(69, '*') +
                                     "\r\n"
                                     "\r\n"
                                     "                        FINITE IMPULSE RESPONSE (FIR)\r\n"
                                     "                        LINEAR PHASE DIGITAL FILTER \r\n"
                                     "                         REMEZ EXCHANGE ALGORITHM\r\n"
                                     "\r\n"
                                     "    HILBERT TRANSFORMER\r\n"
                                     "\r\n"
                                     "                          FILTER LENGTH =   4\r\n"
                                     "\r\n"
                                     "\r\n"
                                     "                        ***** IMPULSE RESPONSE *****\r\n"
                                     "                   C(   1) =   .00000000E+00 = -C(   4)\r\n"
                                     "                   C(   2) =   .00000000E+00 = -C(   3)\r\n");
}

// A two-band problem with normalised edges, 0 to 0.1 and 0.2 to 0.5, and the desired values 1 and
// 0. Tests that need another unit, slope or band value change those members afterwards.
DesignProblem two_bands(FilterKind kind, double weight1, double weight2) {
  DesignProblem p;
  p.kind = kind;
  p.length = 24;
  p.band_count = 2;
  p.edge_unit = kNormalisedEdges;
  p.sampling_rate = 1;
  p.edges(1) = 0.0;
  p.edges(2) = 0.1;
  p.edges(3) = 0.2;
  p.edges(4) = 0.5;
  p.desired(1) = 1.0;
  p.desired(2) = 0.0;
  p.weight(1) = weight1;
  p.weight(2) = weight2;
  return p;
}

TEST(BandDeviations, AreTheDeviationOverTheWeightInSinglePrecision) {
  const BandDeviations b = band_deviations(two_bands(kMultibandFilter, 1.0, 10.0), 0.0124);
  EXPECT_EQ(b.deviation(1), 0.0124f);
  // The quotient is formed in double and only then rounded to float. The comparison is exact, so
  // dividing in single precision could miss it by the last bit.
  EXPECT_EQ(b.deviation(2), static_cast<float>(0.0124 / 10.0));
  // Weights 1 and 10 lie 20 dB apart.
  EXPECT_NEAR(b.deviation_db(1) - b.deviation_db(2), 20.0f, 0.001f);
  // 20 * log10(0.0124) = -38.1316.
  EXPECT_NEAR(b.deviation_db(1), -38.1316f, 0.0005f);
  // Only the bands of the problem are filled.
  EXPECT_EQ(b.deviation(3), 0.0f);
}

TEST(BandDeviations, OnlyAMultibandFilterHasDbValues) {
  // As a multiband filter this deviation of 0.5 would have about -6.02 dB; for another kind the dB
  // entry stays at zero.
  const BandDeviations b = band_deviations(two_bands(kHilbertTransformer, 1.0, 1.0), 0.5);
  EXPECT_EQ(b.deviation(1), 0.5f);
  EXPECT_EQ(b.deviation_db(1), 0.0f);
}

// The band block lines of band `band` in the output file.
std::string block_of(const std::string& file, int band) {
  // The line end is part of the heading, so the match is a whole line and not the start of a
  // longer one.
  const std::string head = "  BAND  " + std::to_string(band) + "\r\n";
  const std::size_t at = file.find(head);
  if (at == std::string::npos) return "(no block)";
  // The search starts at the heading because empty lines also stand before a block. It finds the
  // line end of the block's last line, and adding 2 keeps that line end in the result. The last
  // block has no empty line after it and runs to the end of the text.
  const std::size_t end = file.find("\r\n\r\n", at);
  return file.substr(at, end == std::string::npos ? std::string::npos : end + 2 - at);
}

TEST(BandTable, BlocksOfEachKind) {
  {
    testing::CapturedReport run;
    // Band 2 gets 0.1 / 10 = .010, which is -40 dB, against -20 dB for band 1 with weight 1.
    write_band_table(run.writer, two_bands(kMultibandFilter, 1.0, 10.0), 0.1);
    EXPECT_EQ(run.file_bytes(),
              "\r\n\r\n"
              "  BAND  1\r\n"
              "  PASSBAND\r\n"
              "  THE LOWER BAND EDGE IS                         .000\r\n"
              "  THE UPPER BAND EDGE IS                         .100\r\n"
              "  THE RELATIVE RIPPLE WEIGHTING IS              1.000\r\n"
              "  THE IN-BAND GAIN DEVIATION IS                  .100\r\n"
              "  THE IN-BAND GAIN DEVIATION IN DB IS         -20.000\r\n"
              "\r\n\r\n"
              "  BAND  2\r\n"
              "  STOPBAND\r\n"
              "  THE LOWER BAND EDGE IS                         .200\r\n"
              "  THE UPPER BAND EDGE IS                         .500\r\n"
              "  THE RELATIVE RIPPLE WEIGHTING IS             10.000\r\n"
              "  THE IN-BAND GAIN DEVIATION IS                  .010\r\n"
              "  THE IN-BAND GAIN DEVIATION IN DB IS         -40.000\r\n");
  }
  {
    // For a differentiator the slope line takes the place of the weighting line, and there is no
    // dB line.
    DesignProblem p = two_bands(kDifferentiator, 1.0, 1.0);
    p.desired(2) = 0.5;  // a slope other than 1 is a stopband in the report
    testing::CapturedReport run;
    write_band_table(run.writer, p, 0.25);
    EXPECT_EQ(block_of(run.file_bytes(), 2),
              "  BAND  2\r\n"
              "  STOPBAND\r\n"
              "  THE LOWER BAND EDGE IS                         .200\r\n"
              "  THE UPPER BAND EDGE IS                         .500\r\n"
              "  THE DESIRED SLOPE IS              .500\r\n"
              "  THE IN-BAND GAIN DEVIATION IS                  .250\r\n");
  }
  {
    // The edges remain stored as fractions of the sampling rate and are multiplied back for
    // printing: 0.2 * 8000 = 1600 and 0.5 * 8000 = 4000. The deviation of band 2 is 0.25 / 2 =
    // .125.
    DesignProblem p = two_bands(kHilbertTransformer, 1.0, 2.0);
    p.edge_unit = kEdgesInHz;
    p.sampling_rate = 8000;
    p.desired(2) = 1.0;
    testing::CapturedReport run;
    write_band_table(run.writer, p, 0.25);
    EXPECT_EQ(block_of(run.file_bytes(), 2),
              "  BAND  2\r\n"
              "  PASSBAND\r\n"
              "  THE LOWER BAND EDGE IS                     1600.000\r\n"
              "  THE UPPER BAND EDGE IS                     4000.000\r\n"
              "  THE RELATIVE RIPPLE WEIGHTING IS              2.000\r\n"
              "  THE IN-BAND GAIN DEVIATION IS                  .125\r\n");
  }
}

TEST(BandTable, ThePrintedDeviationIsTheSinglePrecisionValue) {
  // 0.0124999999 rounds to .012 from its double digits, but its nearest
  // float is 0.0125000002, printed .013.
  testing::CapturedReport run;
  // With weight 1 the quotient equals the argument, so the rounding to float alone decides between
  // .012 and .013.
  write_band_table(run.writer, two_bands(kHilbertTransformer, 1.0, 1.0), 0.0124999999);
  EXPECT_NE(run.file_bytes().find("  THE IN-BAND GAIN DEVIATION IS                  .013\r\n"),
            std::string::npos)
      << run.file_bytes();
}

// Fifteen asterisks fill the whole number field when there is no dB value to print.
constexpr const char* kDbAsterisks = "  THE IN-BAND GAIN DEVIATION IN DB IS ***************\r\n";

TEST(BandTable, AZeroDeviationHasNoDbValue) {
  testing::CapturedReport run;
  // The logarithm of zero is minus infinity, so only the dB field is replaced; the deviation
  // itself still prints as .000.
  write_band_table(run.writer, two_bands(kMultibandFilter, 1.0, 1.0), 0.0);
  EXPECT_EQ(block_of(run.file_bytes(), 1),
            "  BAND  1\r\n"
            "  PASSBAND\r\n"
            "  THE LOWER BAND EDGE IS                         .000\r\n"
            "  THE UPPER BAND EDGE IS                         .100\r\n"
            "  THE RELATIVE RIPPLE WEIGHTING IS              1.000\r\n"
            "  THE IN-BAND GAIN DEVIATION IS                  .000\r\n" +
                std::string(kDbAsterisks));
}

TEST(BandTable, ANegativeWeightGivesANegativeDeviationWithoutDbValue) {
  testing::CapturedReport run;
  // 0.1 / -2 = -.05 keeps its sign in the deviation line, but a negative number has no real
  // logarithm, so the dB field gets asterisks.
  write_band_table(run.writer, two_bands(kMultibandFilter, 1.0, -2.0), 0.1);
  const std::string file = run.file_bytes();
  EXPECT_EQ(block_of(file, 2),
            "  BAND  2\r\n"
            "  STOPBAND\r\n"
            "  THE LOWER BAND EDGE IS                         .200\r\n"
            "  THE UPPER BAND EDGE IS                         .500\r\n"
            "  THE RELATIVE RIPPLE WEIGHTING IS             -2.000\r\n"
            "  THE IN-BAND GAIN DEVIATION IS                 -.050\r\n" +
                std::string(kDbAsterisks));
  // The first band is unaffected.
  EXPECT_NE(block_of(file, 1).find("IN DB IS         -20.000"), std::string::npos);
}

TEST(BandTable, AZeroWeightDoesNotStopTheBlock) {
  testing::CapturedReport run;
  // 0.1 / 0 is not finite, so the deviation and its dB value both become asterisks while the
  // weight prints as .000. The table still goes on to band 2, where 0.1 / 1 gives -20 dB.
  write_band_table(run.writer, two_bands(kMultibandFilter, 0.0, 1.0), 0.1);
  const std::string file = run.file_bytes();
  EXPECT_EQ(block_of(file, 1),
            "  BAND  1\r\n"
            "  PASSBAND\r\n"
            "  THE LOWER BAND EDGE IS                         .000\r\n"
            "  THE UPPER BAND EDGE IS                         .100\r\n"
            "  THE RELATIVE RIPPLE WEIGHTING IS               .000\r\n"
            "  THE IN-BAND GAIN DEVIATION IS       ***************\r\n" +
                std::string(kDbAsterisks));
  EXPECT_NE(block_of(file, 2).find("IN DB IS         -20.000"), std::string::npos);
}

}  // namespace
}  // namespace morvane
