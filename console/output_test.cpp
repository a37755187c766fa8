#include "console/output.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "console/termination.h"
#include "device/console_device_fake.h"

namespace thermocheck {
namespace {

using testing::ConsoleDeviceFake;
using testing::WriteCall;

/// A console output on a scripted device, with the closing step registered as at start-up.
class OutputTest : public ::testing::Test {
 protected:
  ConsoleOutput& make_output(bool interactive) {
    output_.emplace(console_, termination_, interactive);
    termination_.register_closing_step(*output_);
    return *output_;
  }

  /// The bytes of each write to standard output, in order.
  std::vector<std::string> output_writes() const {
    std::vector<std::string> writes;
    for (const WriteCall& call : console_.writes()) {
      if (call.stream == Stream::output) writes.push_back(call.bytes);
    }
    return writes;
  }

  ConsoleDeviceFake console_;
  Termination termination_{console_};
  std::optional<ConsoleOutput> output_;
};

using Writes = std::vector<std::string>;

TEST_F(OutputTest, RedirectedRecordsEachGetTheirLineEndInFrontOfTheNext) {
  ConsoleOutput& output = make_output(false);
  output.write_message("   ");
  EXPECT_TRUE(output.line_end_pending());
  output.write_message(" Ab ");
  // Reads never touch the line state when either stream is redirected.
  output.prepare_console_read();
  output.console_line_consumed();
  EXPECT_TRUE(output.line_end_pending());
  output.write_message(" C");
  EXPECT_EQ(output_writes(), (Writes{"   ", "\r\n", " Ab ", "\r\n", " C"}));
}

TEST_F(OutputTest, AtATerminalAReadEndsTheOpenLineAndTheTypedLineEndClosesIt) {
  ConsoleOutput& output = make_output(true);
  output.prepare_console_read();  // nothing open yet
  output.write_message(" prompt");
  output.prepare_console_read();
  EXPECT_TRUE(output.line_end_pending());
  output.console_line_consumed();
  EXPECT_FALSE(output.line_end_pending());
  output.write_message("  ");
  EXPECT_EQ(output_writes(), (Writes{" prompt", "\r\n", "  "}));
}

TEST_F(OutputTest, EndOfRunWritesThePendingLineEndTwiceAtMost) {
  ConsoleOutput& output = make_output(false);
  EXPECT_TRUE(output.emit_pending_line_end().ok());
  EXPECT_TRUE(output.close_console_output().ok());
  EXPECT_TRUE(output_writes().empty());

  output.write_message(" x");
  EXPECT_TRUE(output.emit_pending_line_end().ok());
  EXPECT_TRUE(output.line_end_pending());
  EXPECT_TRUE(output.close_console_output().ok());
  EXPECT_FALSE(output.line_end_pending());
  EXPECT_TRUE(output.close_console_output().ok());
  EXPECT_EQ(output_writes(), (Writes{" x", "\r\n", "\r\n"}));
}

TEST_F(OutputTest, AnswerDisplayLinesAreOneWriteOfRightJustifiedFields) {
  struct Display {
    std::array<float, 4> values;
    std::string line;
  };
  const std::array displays = {
      Display{{131.4F, 0, 0, 0}, "     131.400000    0.000000E+00    0.000000E+00    0.000000E+00"},
      Display{{5751, 5751, 840, 0},
              "    5751.000000     5751.000000      840.000000    0.000000E+00"},
      Display{{0, -86.3F, -48.6F, 167.3F},
              "   0.000000E+00      -86.300000      -48.600000      167.300000"},
      Display{{-9999999.0F, -0.0F, 1e-5F, -0x1.fffffep+127F},
              "-9999999.000000    0.000000E+00    1.000000E-05   -3.402823E+38"},
  };
  ConsoleOutput& output = make_output(false);
  for (const Display& display : displays) output.write_numbers(display.values);
  const Writes writes = output_writes();
  ASSERT_EQ(writes.size(), 2 * displays.size() - 1);
  for (std::size_t i = 0; i < displays.size(); ++i) {
    EXPECT_EQ(writes[2 * i], displays[i].line);
    EXPECT_EQ(writes[2 * i].size(), 63U);
  }
}

TEST_F(OutputTest, ItemsBeyondTheLineRoomAreCutToFit) {
  ConsoleOutput& output = make_output(false);
  output.write_message(std::string(100, 'a'));
  output.write_numbers(std::array<float, 6>{1, 2, 3, 4, 5, 6});
  const Writes writes = output_writes();
  ASSERT_EQ(writes.size(), 3U);
  EXPECT_EQ(writes[0], std::string(kLineRoom - 1, 'a'));
  // Four fields take 63 columns; the fifth is cut to the 16 left less one; no sixth.
  EXPECT_EQ(writes[2].size(), 78U);
  EXPECT_EQ(writes[2].substr(63), "        5.00000");
}

struct WriteFailure {
  int error;
  int report;
};

TEST_F(OutputTest, RecordWriteFailuresEndTheRun) {
  // Interruptions and a stream not ready are waited out by the device; one that reaches the
  // record is a write that did not happen.
  std::vector<WriteFailure> failures = {
      {ENOSPC, 6422}, {EFBIG, 6422}, {EBADF, 6421},  {EACCES, 6421},     {EPERM, 6421},
      {EROFS, 6421},  {EIO, 6421},   {EPIPE, 6421},  {EINTR, 6421},      {EAGAIN, 6421},
      {EINVAL, 6421}, {ENXIO, 6421}, {ENOMEM, 6421}, {ECONNRESET, 6421},
  };
#ifdef EDQUOT
  // An exhausted disk quota is a full device too, where the C library names it.
  failures.push_back({EDQUOT, 6422});
#endif
  for (const WriteFailure& failure : failures) {
    SCOPED_TRACE(failure.error);
    ConsoleDeviceFake console;
    Termination termination(console);
    ConsoleOutput output(console, termination, false);
    termination.register_closing_step(output);
    output.write_message(" first");
    console.fail_writes(Stream::output, failure.error);
    EXPECT_EQ(testing::exit_status_of([&] { output.write_message(" dropped"); }), 1);
    const std::string expected =
        failure.report == 6422
            ? "\r\nrun-time error F6422: WRITE(CON)\r\n- no space left on device\r\n"
            : "\r\nrun-time error F6421: WRITE(CON)\r\n- file read-only or locked against "
              "writing\r\n";
    EXPECT_EQ(console.written(Stream::error), expected);
    EXPECT_EQ(console.written(Stream::output), " first");
  }
}

TEST(OutputWriteTest, ARecordOrItsLineEndThatFailsPartWayEndsTheRun) {
  /// One write: whole when `error` is 0, else `sent` of its bytes and the failure.
  struct Write {
    std::size_t sent;
    int error;
  };
  struct Case {
    const char* name;
    std::vector<Write> writes;  ///< the line end in front of " second", the record
    std::string_view report;
    std::string_view written;  ///< standard output, the closing line end included
  };
  constexpr std::string_view kFull = "F6422: WRITE(CON)\r\n- no space left on device";
  constexpr std::string_view kRefused =
      "F6421: WRITE(CON)\r\n- file read-only or locked against writing";
  const std::vector<Case> cases = {
      {"the line end fails, though the record would go", {{0, ENOSPC}}, kFull, " first\r\n"},
      {"the line end goes in part, then the reader has gone",
       {{1, EPIPE}},
       kRefused,
       " first\r\r\n"},
      {"the record goes in part, then the device is full",
       {{0, 0}, {3, ENOSPC}},
       kFull,
       " first\r\n se\r\n"},
      {"the record fails after its line end", {{0, 0}, {0, EPIPE}}, kRefused, " first\r\n\r\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    ConsoleDeviceFake console;
    Termination termination(console);
    ConsoleOutput output(console, termination, false);
    termination.register_closing_step(output);
    output.write_message(" first");
    for (const Write& write : test.writes) {
      if (write.error == 0) {
        console.pass_write(Stream::output);
      } else {
        console.fail_write_after(Stream::output, write.sent, write.error);
      }
    }
    EXPECT_EQ(testing::exit_status_of([&] { output.write_message(" second"); }), 1);
    EXPECT_EQ(console.written(Stream::error),
              "\r\nrun-time error " + std::string(test.report) + "\r\n");
    EXPECT_EQ(console.written(Stream::output), test.written);
    // " first", the scripted writes, the report and the closing line end: after a failed line
    // end nothing of the record is tried.
    EXPECT_EQ(console.writes().size(), 3 + test.writes.size());
  }
}

TEST_F(OutputTest, FailedLineEndsAreNotReportedButThoseOfTheEndAreHandedBack) {
  ConsoleOutput& output = make_output(true);
  output.write_message(" x");
  console_.fail_writes(Stream::output, ENOSPC);
  // The line end before a read is dropped; the next record meets the same failure.
  output.prepare_console_read();
  EXPECT_EQ(output.emit_pending_line_end().error(), ENOSPC);
  EXPECT_EQ(output.close_console_output().error(), ENOSPC);
  EXPECT_FALSE(output.line_end_pending());
  EXPECT_EQ(console_.written(Stream::error), "");
}

}  // namespace
}  // namespace thermocheck
