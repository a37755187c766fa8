/*
 * Runs the endings of a program against a scripted console and checks the exit status, the bytes
 * on each stream and, where it matters, the order of the write calls. The console's exit throws
 * instead of ending the process, and exit_status_of turns that exception into a number the test
 * can compare. A ConsoleOutput plays two parts: it writes the prompts that leave a line open, and
 * once registered it is the closing step the ending runs. Hence the order in the tests: build
 * console, termination and output, register the step, write a prompt, script any failures, then
 * end the run.
 */
#include "console/termination.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/output.h"
#include "device/console_device_fake.h"

namespace thermocheck {
namespace {

using testing::ConsoleDeviceFake;
using testing::exit_status_of;

// One row of the report table: the arguments of report_io_error and the exact bytes they must
// produce.
struct IoReport {
  IoOperation operation;
  int number;
  // A view of a string literal, so it stays valid for the whole run and the table can be
  // constexpr.
  std::string_view bytes;
};

constexpr std::array kIoReports = {
    IoReport{IoOperation::read, 6501,
             "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n"},
    IoReport{IoOperation::read, 6500,
             "\r\nrun-time error F6500: READ(CON)\r\n- file not open for reading or file "
             "locked\r\n"},
    IoReport{IoOperation::read, 6407,
             "\r\nrun-time error F6407: READ(CON)\r\n- terminal buffer overflow\r\n"},
    IoReport{IoOperation::read, 6101,
             "\r\nrun-time error F6101: READ(CON)\r\n- invalid INTEGER\r\n"},
    IoReport{IoOperation::read, 6100,
             "\r\nrun-time error F6100: READ(CON)\r\n- INTEGER overflow on input\r\n"},
    IoReport{IoOperation::read, 6302,
             "\r\nrun-time error F6302: READ(CON)\r\n- multiple radix specifiers\r\n"},
    IoReport{IoOperation::read, 6303,
             "\r\nrun-time error F6303: READ(CON)\r\n- illegal radix specifier\r\n"},
    IoReport{IoOperation::read, 6504,
             "\r\nrun-time error F6504: READ(CON)\r\n- invalid number in input\r\n"},
    IoReport{IoOperation::read, 6503,
             "\r\nrun-time error F6503: READ(CON)\r\n- multiple repeat field\r\n"},
    IoReport{IoOperation::read, 6502,
             "\r\nrun-time error F6502: READ(CON)\r\n- positive integer expected in repeat "
             "field\r\n"},
    IoReport{IoOperation::read, 6103, "\r\nrun-time error F6103: READ(CON)\r\n- invalid REAL\r\n"},
    IoReport{IoOperation::read, 6102,
             "\r\nrun-time error F6102: READ(CON)\r\n- REAL indefinite ( uninitialized or "
             "previous error )\r\n"},
    IoReport{IoOperation::read, 6104,
             "\r\nrun-time error F6104: READ(CON)\r\n- REAL math overflow\r\n"},
    IoReport{IoOperation::write, 6422,
             "\r\nrun-time error F6422: WRITE(CON)\r\n- no space left on device\r\n"},
    IoReport{IoOperation::write, 6421,
             "\r\nrun-time error F6421: WRITE(CON)\r\n- file read-only or locked against "
             "writing\r\n"},
};

// No closing step is registered here, so standard output must stay empty and the report is the
// sole write recorded. The status is the same for each row, whatever the operation or number.
TEST(ReportIoError, WritesTheNumberedReportToStandardErrorAndExitsWithStatusOne) {
  for (const IoReport& report : kIoReports) {
    SCOPED_TRACE(report.number);
    ConsoleDeviceFake console;
    Termination termination(console);
    // The call sits in a lambda because it leaves by an exception. Had it returned, exit_status_of
    // would give an empty optional, which equals no status, and the check would fail.
    EXPECT_EQ(exit_status_of([&] { termination.report_io_error(report.operation, report.number); }),
              kExitIoError);
    EXPECT_EQ(console.written(Stream::error), report.bytes);
    EXPECT_EQ(console.written(Stream::output), "");
    EXPECT_EQ(console.writes().size(), 1U) << "a report is one write";
  }
  // Guards the table itself against a mistyped row: 2 for the first line end, 31 for the heading,
  // 2, 17 for "- invalid INTEGER" and 2 make 54 bytes.
  EXPECT_EQ(kIoReports[3].bytes.size(), 54U);
}

struct FpReport {
  FpException exception;
  int status;
  std::string_view bytes;
};

// The status differs for each exception, so each row carries its own: the overflow report M6104
// ends with 128 + 4 = 132.
TEST(ReportFpError, WritesTheMathReportAndExitsWith128PlusItsNumber) {
  const std::array reports = {
      FpReport{FpException::invalid, 129,
               "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n"},
      FpReport{FpException::divide_by_zero, 131,
               "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n"},
      FpReport{FpException::overflow, 132,
               "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n"},
  };
  for (const FpReport& report : reports) {
    SCOPED_TRACE(report.status);
    ConsoleDeviceFake console;
    Termination termination(console);
    EXPECT_EQ(exit_status_of([&] { termination.report_fp_error(report.exception); }),
              report.status);
    EXPECT_EQ(console.written(Stream::error), report.bytes);
  }
  // Counts the overflow row by hand: 2 + 26 + 2 + 32 + 2 = 64 bytes.
  EXPECT_EQ(reports[2].bytes.size(), 64U);
}

// The step is registered and a line is left open on purpose: if the closing step ran, a CR LF
// would follow " open" on standard output.
TEST(ReportFatalError, WritesTheStartUpReportWithoutTheClosingStep) {
  const std::array<std::pair<int, std::string_view>, 1> reports = {{
      {2, "\r\nrun-time error R6002\r\n- floating point not loaded\r\n"},
  }};
  for (const auto& report : reports) {
    const int code = report.first;
    ConsoleDeviceFake console;
    Termination termination(console);
    ConsoleOutput output(console, termination, false);
    termination.register_closing_step(output);
    output.write_message(" open");
    EXPECT_EQ(exit_status_of([&] { termination.report_fatal_error(code); }), kExitFatal);
    EXPECT_EQ(console.written(Stream::error), report.second);
    EXPECT_EQ(console.written(Stream::output), " open");
  }
}

/// A termination whose closing step closes a console output in the given mode.
class ClosingStepTest : public ::testing::Test {
 protected:
  // Must come first in a test, since output_ is empty until then and may not be dereferenced.
  // Registration follows emplace because the termination keeps the address of the output.
  void open_console(bool interactive) {
    output_.emplace(console_, termination_, interactive);
    termination_.register_closing_step(*output_);
  }

  // Declared in order of dependence: the termination refers to the console and the output is built
  // on both, so destruction in reverse order leaves no dangling reference.
  ConsoleDeviceFake console_;
  Termination termination_{console_};
  // Optional because each test picks the mode in its body, after the fixture has been constructed.
  std::optional<ConsoleOutput> output_;
};

// The line end goes out twice because writing it ahead of the stop text leaves it pending, so the
// closing step finds it still due.
TEST_F(ClosingStepTest, RedirectedStopEndsWithLineEndStopTextAndOneMoreLineEnd) {
  open_console(false);
  output_->write_message(" prompt");
  EXPECT_EQ(exit_status_of([&] { termination_.stop_program(); }), kExitNormal);
  EXPECT_EQ(console_.written(Stream::output), " prompt\r\nStop - Program terminated.\r\n\r\n");
  EXPECT_EQ(console_.written(Stream::error), "");
}

// The CR LF after the prompt is already out before the stop begins. With no line open, neither the
// stop nor its closing step adds one.
TEST_F(ClosingStepTest, StopAfterATypedLineWritesOnlyTheStopText) {
  open_console(true);
  output_->write_message(" prompt");
  output_->prepare_console_read();
  output_->console_line_consumed();
  EXPECT_EQ(exit_status_of([&] { termination_.stop_program(); }), kExitNormal);
  EXPECT_EQ(console_.written(Stream::output), " prompt\r\nStop - Program terminated.\r\n");
}

TEST(StopProgramTest, AStopByteThatCannotBeWrittenEndsWithTheWriteReport) {
  // Standard output fails for good at each byte of the stop's writes in turn: the pending line
  // end, the stop text and the closing line end when a line is open (redirected), the stop text
  // alone after a typed line. A failure at the end position is none at all.
  struct Form {
    bool interactive;
    // The write calls the stop makes in this mode, in order; the failure script below needs their
    // boundaries.
    std::vector<std::string_view> writes;
  };
  const std::array forms = {
      Form{false, {"\r\n", kStopText, "\r\n"}},
      Form{true, {kStopText}},
  };
  struct Failure {
    int error;
    std::string_view report;
  };
  // Two errnos share the F6422 report, while EPIPE leads to F6421.
  const std::array failures = {
      Failure{ENOSPC, "\r\nrun-time error F6422: WRITE(CON)\r\n- no space left on device\r\n"},
      Failure{EFBIG, "\r\nrun-time error F6422: WRITE(CON)\r\n- no space left on device\r\n"},
      Failure{EPIPE,
              "\r\nrun-time error F6421: WRITE(CON)\r\n- file read-only or locked against "
              "writing\r\n"},
  };
  for (const Form& form : forms) {
    std::string stop;
    for (const std::string_view write : form.writes) stop += write;
    // Pins the range of the loop below: 2 + 28 + 2 = 32 bytes redirected, 28 for the text alone.
    ASSERT_EQ(stop.size(), form.interactive ? 28U : 32U);
    // The end position is included, giving 33 and 29 positions; with three errnos each, 186
    // endings are run.
    for (std::size_t position = 0; position <= stop.size(); ++position) {
      for (const Failure& failure : failures) {
        SCOPED_TRACE(::testing::Message() << (form.interactive ? "interactive" : "redirected")
                                          << ", byte " << position << ", errno " << failure.error);
        ConsoleDeviceFake console;
        Termination termination(console);
        ConsoleOutput output(console, termination, form.interactive);
        termination.register_closing_step(output);
        // These setup writes must precede the scripting, or they would use up the entries meant
        // for the stop.
        output.write_message(" prompt");
        if (form.interactive) {
          output.prepare_console_read();
          output.console_line_consumed();
        }
        std::size_t start = 0;
        // Turns a byte position into a write and an offset within it. Redirected position 3 passes
        // the first CR LF, moves start to 2 and fails the stop text after 1 byte; position 30
        // passes two writes and fails the last after 0 bytes.
        for (const std::string_view write : form.writes) {
          if (position < start + write.size()) {
            console.fail_write_after(Stream::output, position - start, failure.error);
            break;
          }
          console.pass_write(Stream::output);
          start += write.size();
        }
        // Scripted entries are taken first, so this applies once they run out. It keeps the
        // closing step that follows the report from adding bytes to standard output.
        console.fail_writes(Stream::output, failure.error);
        const bool whole = position == stop.size();
        EXPECT_EQ(exit_status_of([&] { termination.stop_program(); }),
                  whole ? kExitNormal : kExitIoError);
        EXPECT_EQ(console.written(Stream::error), whole ? "" : failure.report);
        // The interactive prompt's CR LF belongs to the setup, so it is not counted among the
        // stop's bytes.
        const std::string before = form.interactive ? " prompt\r\n" : " prompt";
        EXPECT_EQ(console.written(Stream::output), before + stop.substr(0, position));
      }
    }
  }
}

// Here the failure strikes inside the closing step itself, after the stop text is out. The step
// counts as run, so the exit that follows the report does not try the line end again.
TEST(StopProgramTest, AClosingLineEndLostAloneIsReportedLast) {
  ConsoleDeviceFake console;
  Termination termination(console);
  ConsoleOutput output(console, termination, false);
  termination.register_closing_step(output);
  output.write_message(" prompt");
  // Passes the first CR LF and the stop text, so the third write of the stop loses its LF.
  console.pass_write(Stream::output);
  console.pass_write(Stream::output);
  console.fail_write_after(Stream::output, 1, EFBIG);
  // Standard error fails too: the report is lost, the status is not.
  console.fail_writes(Stream::error, EBADF);
  EXPECT_EQ(exit_status_of([&] { termination.stop_program(); }), kExitIoError);
  EXPECT_EQ(console.written(Stream::output), " prompt\r\nStop - Program terminated.\r\n\r");
  // The prompt, the line end, the stop text, the broken line end and the report; failed calls are
  // recorded too.
  ASSERT_EQ(console.writes().size(), 5U);
  EXPECT_EQ(console.writes().back().stream, Stream::error) << "nothing follows the report";
}

// Unlike the stop, an error report does not close the open line first; the CR LF comes from the
// exit alone.
TEST_F(ClosingStepTest, ErrorReportIsFollowedByTheClosingLineEndOnStandardOutput) {
  open_console(false);
  output_->write_message(" prompt");
  EXPECT_EQ(exit_status_of([&] { termination_.report_io_error(IoOperation::read, 6501); }),
            kExitIoError);
  // Standard error first, then the closing CR LF on standard output.
  ASSERT_EQ(console_.writes().size(), 3U);
  EXPECT_EQ(console_.writes()[1].stream, Stream::error);
  EXPECT_EQ(console_.writes()[2].stream, Stream::output);
  EXPECT_EQ(console_.writes()[2].bytes, "\r\n");
  EXPECT_FALSE(output_->line_end_pending());
}

// The throwing exit leaves the termination usable, so the same object can be ended twice. A new
// open line is written in between to give a repeated step something to write.
TEST_F(ClosingStepTest, RunsAtMostOnce) {
  open_console(false);
  output_->write_message(" prompt");
  EXPECT_EQ(exit_status_of([&] { termination_.exit_process(7); }), 7);
  output_->write_message(" later");
  EXPECT_EQ(exit_status_of([&] { termination_.exit_process(0); }), 0);
  // The second exit leaves the line of " later" open.
  EXPECT_EQ(console_.written(Stream::output), " prompt\r\n later");
}

// With both streams failing, neither the lost report nor the lost line end may replace the status
// 132 of the overflow.
TEST_F(ClosingStepTest, FailedWritesOfTheEndingChangeNothing) {
  open_console(false);
  output_->write_message(" prompt");
  console_.fail_writes(Stream::output, ENOSPC);
  console_.fail_writes(Stream::error, EBADF);
  EXPECT_EQ(exit_status_of([&] { termination_.report_fp_error(FpException::overflow); }), 132);
}

}  // namespace
}  // namespace thermocheck
