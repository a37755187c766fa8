#include "console/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/console_session.h"
#include "console/output.h"
#include "console/termination.h"
#include "device/console_device_fake.h"

namespace thermocheck {
namespace {

using testing::ConsoleDeviceFake;
using namespace std::string_literals;

enum class Source { file, terminal };

ConsoleDeviceFake scripted_console(Source source) {
  ConsoleDeviceFake device;
  device.set_terminal(Stream::input, source == Source::terminal);
  device.set_terminal(Stream::output, source == Source::terminal);
  return device;
}

/// The console session over a scripted console.
struct ConsoleRig {
  explicit ConsoleRig(Source source) : device(scripted_console(source)) {}

  /// Runs `request`; the exit status if it ended the run.
  static std::optional<int> attempt(const std::function<void()>& request) {
    return testing::exit_status_of(request);
  }
  std::optional<int> read_integer(std::int32_t& target) {
    return attempt([&] { input.read_integer(target); });
  }
  std::optional<int> read_real(float& target) {
    return attempt([&] { input.read_real(target); });
  }

  ConsoleDeviceFake device;
  ConsoleSession session{device};
  Termination& termination = session.termination();
  ConsoleOutput& output = session.output();
  ConsoleInput& input = session.input();
};

/// The report of each error these tests meet, byte for byte as standard error receives it.
std::string report_of(int number) {
  static const std::map<int, std::string> kReports = {
      {6100, "\r\nrun-time error F6100: READ(CON)\r\n- INTEGER overflow on input\r\n"},
      {6101, "\r\nrun-time error F6101: READ(CON)\r\n- invalid INTEGER\r\n"},
      {6102,
       "\r\nrun-time error F6102: READ(CON)\r\n"
       "- REAL indefinite ( uninitialized or previous error )\r\n"},
      {6103, "\r\nrun-time error F6103: READ(CON)\r\n- invalid REAL\r\n"},
      {6104, "\r\nrun-time error F6104: READ(CON)\r\n- REAL math overflow\r\n"},
      {6302, "\r\nrun-time error F6302: READ(CON)\r\n- multiple radix specifiers\r\n"},
      {6303, "\r\nrun-time error F6303: READ(CON)\r\n- illegal radix specifier\r\n"},
      {6407, "\r\nrun-time error F6407: READ(CON)\r\n- terminal buffer overflow\r\n"},
      {6500,
       "\r\nrun-time error F6500: READ(CON)\r\n- file not open for reading or file locked\r\n"},
      {6501, "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n"},
      {6502,
       "\r\nrun-time error F6502: READ(CON)\r\n- positive integer expected in repeat field\r\n"},
      {6503, "\r\nrun-time error F6503: READ(CON)\r\n- multiple repeat field\r\n"},
      {6504, "\r\nrun-time error F6504: READ(CON)\r\n- invalid number in input\r\n"},
  };
  const auto report = kReports.find(number);
  if (report == kReports.end()) {
    ADD_FAILURE() << "no report of F" << number << " in this test's table";
    return {};
  }
  return report->second;
}

/// The run ended with exactly the one report of `number`.
void expect_ended_with(const ConsoleRig& rig, std::optional<int> status, int number) {
  ASSERT_TRUE(status.has_value()) << "the request returned; F" << number << " expected";
  EXPECT_EQ(*status, kExitIoError);
  EXPECT_EQ(rig.device.written(Stream::error), report_of(number));
}

/// Stands in the caller's variable to show that a null value or an error leaves it alone.
constexpr std::int32_t kUntouched = -7;

/// What one request should do with its line.
struct IntegerRow {
  std::string line;
  std::optional<std::int32_t> value;  // nothing: a null value, unless `error` is set
  int error = 0;
};

constexpr std::nullopt_t kNull = std::nullopt;

/// Each line is followed by «99»: a request that returns must have dropped the rest of its line,
/// so that the next request reads 99 from the next line.
void check_integer_rows(const std::vector<IntegerRow>& rows) {
  for (const Source source : {Source::file, Source::terminal}) {
    for (const IntegerRow& row : rows) {
      SCOPED_TRACE((source == Source::file ? "file: " : "terminal: ") + row.line);
      ConsoleRig rig(source);
      const std::string line_end = source == Source::file ? "\n" : "\r\n";
      rig.device.add_input(row.line + line_end);
      rig.device.add_input("99" + line_end);
      std::int32_t target = kUntouched;
      const std::optional<int> status = rig.read_integer(target);
      EXPECT_EQ(target, row.value.value_or(kUntouched));
      if (row.error != 0) {
        expect_ended_with(rig, status, row.error);
        continue;
      }
      ASSERT_EQ(status, std::nullopt);
      ASSERT_EQ(rig.read_integer(target), std::nullopt);
      EXPECT_EQ(target, 99);
      EXPECT_EQ(rig.device.written(Stream::error), "");
    }
  }
}

TEST(ConsoleInputTest, ValueEndsAtBlankCommaSlashOrLineEnd) {
  check_integer_rows({
      {"15", 15},
      {"  15  ", 15},
      {"\t15\t", 15},
      {"15 abc", 15},
      {"15,16", 15},
      {"15/", 15},
      {"15/16", 15},
      {"-15 7", -15},
      {"#FF", 255},
      {"16#f,", 15},
      {"-", 0},
      {"+", 0},
      {"2147483647", 2147483647},
      {"-2147483647", -2147483647},
  });
}

TEST(ConsoleInputTest, NullValuesLeaveTheVariable) {
  check_integer_rows({
      {",", kNull},
      {"  , 5", kNull},
      {"/", kNull},
      {" / 5", kNull},
      {"()", kNull},
      {"( )", kNull},
      {"''", kNull},
      {"'' 5", kNull},
      // After a repeat count a blank, comma or slash ends the (null) value.
      {"3* 5", kNull},
      {"3*,5", kNull},
      {"3*/", kNull},
  });
}

TEST(ConsoleInputTest, RepeatCounts) {
  check_integer_rows({
      {"3*7", 7},
      {"3*7 8", 7},
      {"1*7", 7},
      {"16#2*7", 7},
      {"*5", kNull, 6502},
      {"0*5", kNull, 6502},
      {"-1*5", kNull, 6502},
      {"-*5", kNull, 6502},
      {"16#FFFFFFFF*5", kNull, 6502},
      {"2*3*4", kNull, 6503},
      // A count of 1 leaves no repetitions pending, so a second count may follow it.
      {"1*3*4", 4},
      {"x*5", kNull, 6101},
      {"1.5*5", kNull, 6101},
      {"3000000000*5", kNull, 6100},
      {"1#2*5", kNull, 6303},
      {"#1#*5", kNull, 6302},
  });
}

TEST(ConsoleInputTest, ValuesThatAreNoIntegers) {
  check_integer_rows({
      {"1.5", kNull, 6101},
      {"1e3", kNull, 6101},
      {".", kNull, 6101},
      {"12a", kNull, 6101},
      {"5-", kNull, 6101},
      {"5'", kNull, 6101},  // an apostrophe after the start of a value is plain text
      {"5(", kNull, 6101},
      {"5)", kNull, 6101},
      {"15\xA5", kNull, 6101},
      {"2147483648", kNull, 6100},
      {"-2147483648", kNull, 6100},
      {"16#100000000", kNull, 6100},
      {"16#1#2", kNull, 6302},
      {"1#5", kNull, 6303},
      {"37#1", kNull, 6303},
      {"'5'", kNull, 6504},
      {"'a''b'", kNull, 6504},
      {"' '", kNull, 6504},
      {"(5)", kNull, 6504},
      {"( 5 )", kNull, 6504},
      {"(5,6)", kNull, 6504},
      {"(,)", kNull, 6504},  // inside parentheses a comma is text
      {"(3*5)", kNull, 6504},
      {"('5')", kNull, 6504},
  });
}

TEST(ConsoleInputTest, ReportBytes) {
  ConsoleRig rig(Source::file);
  rig.device.add_input("1.5\n");
  std::int32_t target = 0;
  EXPECT_EQ(rig.read_integer(target), kExitIoError);
  EXPECT_EQ(rig.device.written(Stream::error),
            "\r\nrun-time error F6101: READ(CON)\r\n- invalid INTEGER\r\n");
}

/// A script of reads, then requests of integers; each expected value, kNull for a null value,
/// or the error that ends the run at the last request.
struct ScriptRow {
  std::string name;
  Source source;
  std::vector<std::string> reads;
  std::vector<std::optional<std::int32_t>> values;
  int error = 0;
};

void check_scripts(const std::vector<ScriptRow>& rows) {
  for (const ScriptRow& row : rows) {
    SCOPED_TRACE(row.name);
    ConsoleRig rig(row.source);
    for (const std::string& chunk : row.reads) rig.device.add_input(chunk);
    for (const std::optional<std::int32_t>& value : row.values) {
      std::int32_t target = kUntouched;
      ASSERT_EQ(rig.read_integer(target), std::nullopt);
      EXPECT_EQ(target, value.value_or(kUntouched));
    }
    std::int32_t target = kUntouched;
    const std::optional<int> status = rig.read_integer(target);
    EXPECT_EQ(target, kUntouched);
    expect_ended_with(rig, status, row.error == 0 ? 6501 : row.error);
    EXPECT_TRUE(rig.device.reads_offered_room_left());
  }
}

TEST(ConsoleInputTest, LinesFromAFile) {
  const std::string blanks_130(130, ' ');
  check_scripts({
      {"empty and blank lines are passed over", Source::file, {"\n  \n\t\n15\n"}, {15}},
      {"CR LF line ends", Source::file, {"\r\n15 x\r\n16\r\n"}, {15, 16}},
      {"a bare CR ends the line at the next LF", Source::file, {"15\rjunk\n16\n"}, {15, 16}},
      {"the rest of a line is dropped", Source::file, {"15 16\n17,18\n19/20\n"}, {15, 17, 19}},
      {"one read brings several lines", Source::file, {"1\n2\n", "3\n"}, {1, 2, 3}},
      {"a value split by the 132-byte boundary",
       Source::file,
       {blanks_130 + "12345\n7\n"},
       {12345, 7}},
      {"the rest of a long line spans reads",
       Source::file,
       {"5"s + std::string(300, ' ') + "x\n7\n"},
       {5, 7}},
      {"a last line without its line end", Source::file, {"1\n5"}, {1, 5}},
      {"trailing Ctrl-Z and NUL bytes are dropped", Source::file, {"7\x1A\x00\x1A"s}, {7}},
      {"a read of filler only is the end", Source::file, {"1\n", "\x1A\x00"s}, {1}},
      {"a full read of NUL bytes is the end, though more input follows",
       Source::file,
       {"1\n", std::string(132, '\0'), "5\n"},
       {1},
       6501},
      {"Ctrl-Z third from the end", Source::file, {"5\x1A\r\n"}, {}, 6501},
      {"Ctrl-Z alone on a CR LF line", Source::file, {"1\n", "\x1A\r\n"}, {1}, 6501},
      // The test looks at the read as a whole, so the line before the mark is never scanned.
      {"Ctrl-Z third from the end of a longer read", Source::file, {"5\n\x1A\r\n"}, {}, 6501},
      {"Ctrl-Z before a bare LF is a character", Source::file, {"5\x1A\n"}, {}, 6101},
      {"a read of two bytes is no end mark", Source::file, {"\x1A\n"}, {}, 6101},
      // With LF line ends the mark is a line of Ctrl-Z and one more character.
      {"Ctrl-Z and one character on an LF line", Source::file, {"1\n", "\x1Ax\n"}, {1}, 6501},
      {"Ctrl-Z and a digit on an LF line", Source::file, {"\x1A"s + "5\n"}, {}, 6501},
      // A full read has no line end added: its third byte from the end is byte 130.
      {"Ctrl-Z at byte 130 of a full read",
       Source::file,
       {std::string(129, ' ') + "\x1A"s + "56 7\n"},
       {},
       6501},
      {"Ctrl-Z at byte 129 of a full read is a character",
       Source::file,
       {std::string(128, ' ') + "\x1A"s + "567 8\n"},
       {},
       6101},
      {"a long line from a file is no overflow",
       Source::file,
       {std::string(131, ' ') + "5 6\n"},
       {5}},
      {"a last line of 131 bytes without its line end",
       Source::file,
       {std::string(130, ' ') + "5"},
       {5}},
      // The buffer has no room for the added line end; the end of the input supplies it.
      {"a last line of exactly 132 bytes without its line end",
       Source::file,
       {std::string(131, ' ') + "5"},
       {5}},
      {"a last line of 264 bytes without its line end",
       Source::file,
       {std::string(263, ' ') + "5"},
       {5}},
      {"3* then its line end drops the next line", Source::file, {"3*\n8\n9\n"}, {kNull, 9}},
      {"3* then CR LF drops the next line", Source::file, {"3*\r\n8\r\n9\r\n"}, {kNull, 9}},
      {"3* then blanks drop nothing more", Source::file, {"3* \n8\n"}, {kNull, 8}},
      {"3* as the last line meets the end", Source::file, {"3*\n"}, {}, 6501},
      {"1* takes the next line", Source::file, {"1*\n8\n9\n"}, {8, 9}},
      {"() over two lines", Source::file, {"(\n)\n8\n"}, {kNull, 8}},
      {"an open parenthesis waits for its close", Source::file, {"3*(\n\n 5)\n"}, {}, 6504},
      // A quoted text goes on over its line end, and the next line's first character is lost.
      {"a quote over a line end", Source::file, {"'\nX'\n8\n"}, {kNull, 8}},
      {"the character after a closing quote stays", Source::file, {"''\n8\n"}, {kNull, 8}},
      {"an unclosed quote meets the end", Source::file, {"'5\n"}, {}, 6501},
      {"no input at all", Source::file, {}, {}},
  });
}

TEST(ConsoleInputTest, LinesFromATerminal) {
  check_scripts({
      {"an empty line is passed over", Source::terminal, {"\r\n", "\n", "15\r\n"}, {15}},
      {"the rest of the typed line is dropped", Source::terminal, {"5 6\r\n", "7\r\n"}, {5, 7}},
      // Whatever one read brought is the typed line; nothing of it is kept for the next request.
      {"the buffer is emptied", Source::terminal, {"5\n6\n", "7\n"}, {5, 7}},
      {"3* then a line that is read and dropped",
       Source::terminal,
       {"3*\r\n", "8\r\n", "9\r\n"},
       {kNull, 9}},
      {"1* takes the next line", Source::terminal, {"1*\r\n", "8\r\n"}, {8}},
      {"a 132-byte line with its LF", Source::terminal, {std::string(129, ' ') + "5\r\n"}, {5}},
      {"a 133-byte line", Source::terminal, {std::string(130, ' ') + "5\r\n"}, {}, 6407},
      {"Ctrl-Z typed last on a line", Source::terminal, {"5\x1A\r\n"}, {}, 6501},
      {"Ctrl-Z alone", Source::terminal, {"1\r\n", "\x1A\r\n"}, {1}, 6501},
      // A terminal whose lines end with LF alone (a POSIX terminal, the page).
      {"Ctrl-Z alone on an LF line is a character", Source::terminal, {"\x1A\n"}, {}, 6101},
      {"Ctrl-Z and one character on an LF line", Source::terminal, {"\x1Ax\n"}, {}, 6501},
      {"a last line without its line end", Source::terminal, {"5"}, {5}},
      {"the end of the input", Source::terminal, {"1\r\n"}, {1}},
  });
}

TEST(ConsoleInputTest, FailedReadIsReported) {
  for (const Source source : {Source::file, Source::terminal}) {
    ConsoleRig rig(source);
    rig.device.add_read_failure(5);  // EIO
    std::int32_t target = kUntouched;
    expect_ended_with(rig, rig.read_integer(target), 6500);
  }
}

// A value text holds 260 characters; only a file can bring a longer one.
TEST(ConsoleInputTest, ValueTextCapacity) {
  {
    ConsoleRig rig(Source::file);
    rig.device.add_input(std::string(kValueTextCapacity - 1, '0') + "7\n");
    std::int32_t target = kUntouched;
    ASSERT_EQ(rig.read_integer(target), std::nullopt);
    EXPECT_EQ(target, 7);
  }
  {
    ConsoleRig rig(Source::file);
    rig.device.add_input(std::string(kValueTextCapacity, '0') + "7\n");
    std::int32_t target = kUntouched;
    expect_ended_with(rig, rig.read_integer(target), 6101);
  }
  {
    ConsoleRig rig(Source::file);
    rig.device.add_input(std::string(kValueTextCapacity + 40, '1') + "\n");
    float target = 2.5F;
    expect_ended_with(rig, rig.read_real(target), 6103);
    EXPECT_EQ(target, 2.5F);
  }
}

// At a terminal the open output line is ended when the read starts, and the typed line end
// (echoed by the terminal) ends it on the screen; from a file a read writes nothing.
TEST(ConsoleInputTest, PendingLineEndAtATerminal) {
  ConsoleRig rig(Source::terminal);
  rig.device.add_input("\r\n");
  rig.device.add_input("15\r\n");
  rig.output.write_message(" prompt");
  std::int32_t target = 0;
  ASSERT_EQ(rig.read_integer(target), std::nullopt);
  EXPECT_EQ(target, 15);
  EXPECT_FALSE(rig.output.line_end_pending());
  ASSERT_EQ(rig.device.writes().size(), 2U);
  EXPECT_EQ(rig.device.writes()[1].bytes, "\r\n");  // one write of its own, for both lines
  rig.output.write_message(" next");
  EXPECT_EQ(rig.device.written(Stream::output), " prompt\r\n next");
}

TEST(ConsoleInputTest, ReadsFromAFileWriteNothing) {
  ConsoleRig rig(Source::file);
  rig.device.add_input("\n15\n");
  rig.output.write_message(" prompt");
  std::int32_t target = 0;
  ASSERT_EQ(rig.read_integer(target), std::nullopt);
  EXPECT_EQ(target, 15);
  EXPECT_TRUE(rig.output.line_end_pending());
  EXPECT_EQ(rig.device.written(Stream::output), " prompt");
}

// An error met after the scan took the line end leaves no line open; one met at a blank
// leaves the prompt's line end pending, and the closing step writes it.
TEST(ConsoleInputTest, ErrorsAndThePendingLineEnd) {
  struct Row {
    std::string line;
    int error;
    std::string output;
  };
  const Row rows[] = {
      {"1.5\r\n", 6101, " prompt\r\n"},
      {"1.5 7\r\n", 6101, " prompt\r\n\r\n"},
      {"'5'\r\n", 6504, " prompt\r\n\r\n"},
      {"(5\r\n", 6501, " prompt\r\n"},  // the parenthesis waits on the next read, which ends
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    ConsoleRig rig(Source::terminal);
    rig.device.add_input(row.line);
    rig.output.write_message(" prompt");
    std::int32_t target = kUntouched;
    expect_ended_with(rig, rig.read_integer(target), row.error);
    EXPECT_EQ(rig.device.written(Stream::output), row.output);
  }
}

TEST(ConsoleInputTest, EndOfInputAtATerminalPrompt) {
  ConsoleRig rig(Source::terminal);
  rig.output.write_message(" prompt");
  std::int32_t target = kUntouched;
  expect_ended_with(rig, rig.read_integer(target), 6501);
  // The read's own CR LF, then the closing step's: the line end was never consumed.
  EXPECT_EQ(rig.device.written(Stream::output), " prompt\r\n\r\n");
}

TEST(ConsoleInputTest, NullAndRepeatAtATerminalClearTheLineEnd) {
  struct Row {
    std::string line;
    std::size_t reads;
  };
  for (const Row& row : {Row{",\r\n", 1}, Row{"3*\r\n", 2}}) {
    SCOPED_TRACE(row.line);
    ConsoleRig rig(Source::terminal);
    rig.device.add_input(row.line);
    rig.device.add_input("dropped\r\n");
    rig.output.write_message(" prompt");
    std::int32_t target = kUntouched;
    ASSERT_EQ(rig.read_integer(target), std::nullopt);
    EXPECT_EQ(target, kUntouched);
    EXPECT_FALSE(rig.output.line_end_pending());
    EXPECT_EQ(rig.device.written(Stream::output), " prompt\r\n");
    EXPECT_EQ(rig.device.read_calls(), row.reads);
  }
}

/// 8761733 × 2^-33, the single-precision number nearest to 0.00102.
const float kRulesScreenAnswer = std::ldexp(8761733.0F, -33);

struct RealRow {
  std::string line;
  std::optional<float> value;
  int error = 0;
};

// The scanning is shared with read_integer; these rows show the parts where the value text of a
// real differs, and need the real conversion.
TEST(ConsoleInputTest, RealRequests) {
  const RealRow rows[] = {
      {"0.00102", kRulesScreenAnswer},
      {"1.02e-3", kRulesScreenAnswer},
      {"  1.02-3 x", kRulesScreenAnswer},
      {"1,02", 1.0F},
      {"1.02 e-3", 1.02F},
      {"3.36 \xAA\xA4\xA6", 3.36F},  // 3.36, a blank and the unit typed in CP866
      {"3*2.5", 2.5F},
      {"-", 0.0F},
      {".", 0.0F},
      {",", std::nullopt},
      {"3.36\xAA\xA4\xA6", std::nullopt, 6103},
      {"1.02\xA5-3", std::nullopt, 6103},
      {"..5", std::nullopt, 6102},
      {"1e39", std::nullopt, 6104},
      {"-1e39", std::nullopt, 6104},
      {"'5'", std::nullopt, 6504},
      {"(5)", std::nullopt, 6504},
      {"2.5*5", std::nullopt, 6101},  // a repeat count is an integer also here
      // The value after a repeat count is scanned into the front of the buffer, where the
      // count's digits still stand past its end: an exponent without digits stays invalid.
      {"1234*1E", std::nullopt, 6103},
      {"1111*1E+", std::nullopt, 6103},
  };
  for (const RealRow& row : rows) {
    SCOPED_TRACE(row.line);
    ConsoleRig rig(Source::file);
    rig.device.add_input(row.line + "\n9\n");
    float target = 42.0F;
    const std::optional<int> status = rig.read_real(target);
    EXPECT_EQ(target, row.value.value_or(42.0F));
    if (row.error != 0) {
      expect_ended_with(rig, status, row.error);
      continue;
    }
    ASSERT_EQ(status, std::nullopt);
    EXPECT_FALSE(std::signbit(target));
    ASSERT_EQ(rig.read_real(target), std::nullopt);
    EXPECT_EQ(target, 9.0F);
  }
}

}  // namespace
}  // namespace thermocheck
