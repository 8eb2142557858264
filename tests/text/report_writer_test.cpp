/*
 * Follows records from a layout to the bytes that reach the console, a file or a device. A
 * carriage-control channel consumes the first character of a record as a movement and leaves the
 * line open until the next record or an explicit end. An ordinary file keeps that character and
 * ends each record at once. In-memory sinks and a fake file system expose the exact bytes.
 */
#include "text/report_writer.hpp"

#include <gtest/gtest.h>

#include "support/captured_report.hpp"
#include "support/full_sink.hpp"
#include "text/run_ended.hpp"

namespace morvane::text {
namespace {

TEST(CarriageControl, TheFirstCharacterMovesTheConsole) {
  StringSink sink;
  CarriageControlChannel console(sink, "the console");
  console.put(" FIRST");
  console.put("");
  console.put("0DOUBLE");
  console.put("+OVER");
  console.put("1PAGE");
  console.put("*ASTERISKS");
  console.end_pending_line();
  // The empty record acts like a blank control and just ends the line of FIRST. Then 0 sends two
  // breaks, + returns to the start of the same line, and 1 adds a form feed sequence. The unknown
  // * is consumed and moves like a blank.
  EXPECT_EQ(sink.bytes(), "FIRST\r\n\r\n\r\nDOUBLE\rOVER\r\n\f\b \rPAGE\r\nASTERISKS\r\n");
}

TEST(CarriageControl, ARecordStartsWithALineBreakOnlyWhenALineIsPending) {
  StringSink sink;
  CarriageControlChannel console(sink, "the console");
  console.put("0A");
  EXPECT_EQ(sink.bytes(), "\r\nA");
}

TEST(ReportWriter, ConsoleThenFileWithTheirOwnLineDiscipline) {
  testing::CapturedReport run;
  constexpr FieldList layout = R"(/, 2X, "BAND", I3, 8X)";
  run.writer.write_both(layout, {1});
  // Ends the console line still open after BAND, which accounts for the final break there; the
  // file already has its own.
  run.writer.prepare_for_read();
  EXPECT_EQ(run.console_bytes(), "\r\n BAND  1\r\n");
  EXPECT_EQ(run.file_bytes(), "\r\n  BAND  1\r\n");
}

TEST(ReportWriter, DeviceNamesAreRecognisedBeforeTheLastDot) {
  EXPECT_EQ(device_of("CON"), "CON");
  EXPECT_EQ(device_of("con.txt"), "CON");
  EXPECT_EQ(device_of("Lpt1.out"), "LPT1");
  EXPECT_EQ(device_of("user"), "USER");
  EXPECT_EQ(device_of("err.a"), "ERR");
  // Only the last dot is cut off, leaving CON.x, which matches no device.
  EXPECT_EQ(device_of("CON.x.y"), "");
  EXPECT_EQ(device_of("a.CON"), "");
  EXPECT_EQ(device_of("CONSOLE"), "");
  EXPECT_EQ(device_of("out.txt"), "");
}

TEST(ReportWriter, TheConsoleAsOutputFileKeepsItsOwnPendingLine) {
  StringSink console, error;
  MemoryFileSystem files;
  ReportWriter writer(console, error, files);
  ASSERT_TRUE(writer.open_file("con"));
  constexpr FieldList layout = R"(" LINE")";
  writer.write_both(layout);
  writer.write_both(layout);
  // Two channels share this sink but track open lines separately. The first record of each sends
  // no break, so they join as LINELINE; the second of each begins with one.
  EXPECT_EQ(console.bytes(), "LINELINE\r\nLINE\r\nLINE");
  writer.close_file();
  EXPECT_EQ(console.bytes(), "LINELINE\r\nLINE\r\nLINE");
}

TEST(ReportWriter, ThePrinterIsOpenedThroughTheFileSystem) {
  StringSink console, error;
  MemoryFileSystem files;
  ReportWriter writer(console, error, files);
  ASSERT_TRUE(writer.open_file("PRN"));
  constexpr FieldList layout = R"(" A", /, " B")";
  writer.write_file(layout);
  writer.close_file();
  ASSERT_NE(files.contents("/dev/lp0"), nullptr);
  // The printer also uses carriage control: the leading blanks are gone and closing adds no final
  // break.
  EXPECT_EQ(*files.contents("/dev/lp0"), "A\r\nB");
  files.refuse("/dev/ttyS0");
  EXPECT_FALSE(writer.open_file("line"));
}

TEST(ReportWriter, AFailedWriteEndsTheRun) {
  testing::FullSink console;
  StringSink error;
  MemoryFileSystem files;
  ReportWriter writer(console, error, files);
  constexpr FieldList layout = R"(" TEXT")";
  try {
    writer.write_console(layout);
    // Without this, a write that returned normally would let the test pass.
    FAIL() << "the write did not end the run";
  } catch (const RunEnded& e) {
    EXPECT_STREQ(e.what(), "cannot write the console: No space left on device");
  }
}

}  // namespace
}  // namespace morvane::text
