#include "console/line_buffer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "console/termination.h"
#include "device/console_device_fake.h"
#include "device/utf8_device.h"

namespace thermocheck {
namespace {

using testing::ConsoleDeviceFake;
using namespace std::string_literals;

/// Every character the line buffer handed out until the run ended, and how it ended.
struct TakenInput {
  std::string characters;
  std::string report;
  std::optional<int> status;
};

/// The line buffer over `device` (standard input a pipe), taken empty.
TakenInput take_all(ConsoleDevice& device, const ConsoleDeviceFake& recorder) {
  Termination termination(device);
  InputLineBuffer lines(device, termination, InputSource::file);
  TakenInput taken;
  // No session brings more than this; a buffer that never ends stops here.
  constexpr std::size_t kLimit = 10000;
  taken.status = testing::exit_status_of([&] {
    while (taken.characters.size() < kLimit) taken.characters += lines.take();
  });
  taken.report = recorder.written(Stream::error);
  return taken;
}

/// `input` cut at `cuts` (offsets into it, rising), each piece one read; a failed read where a
/// cut is kReadFails.
constexpr std::size_t kReadFails = ~std::size_t{0};

void script_pieces(ConsoleDeviceFake& pipe, const std::string& input,
                   const std::vector<std::size_t>& cuts) {
  std::size_t start = 0;
  for (const std::size_t cut : cuts) {
    if (cut == kReadFails) {
      pipe.add_read_failure(EIO);
      continue;
    }
    pipe.add_input(input.substr(start, cut - start));
    start = cut;
  }
  pipe.add_input(input.substr(start));
}

TakenInput take_in_pieces(const std::string& input, const std::vector<std::size_t>& cuts,
                          bool utf8) {
  ConsoleDeviceFake pipe;
  script_pieces(pipe, input, cuts);
  Utf8ConsoleDevice translated(pipe);
  TakenInput taken = utf8 ? take_all(translated, pipe) : take_all(pipe, pipe);
  if (!utf8) {
    EXPECT_TRUE(pipe.reads_offered_room_left());
  }
  return taken;
}

void expect_same(const TakenInput& run, const TakenInput& reference) {
  EXPECT_EQ(run.characters, reference.characters);
  EXPECT_EQ(run.report, reference.report);
  EXPECT_EQ(run.status, reference.status);
}

std::vector<std::size_t> every_byte(const std::string& input) {
  std::vector<std::size_t> cuts;
  for (std::size_t i = 1; i < input.size(); ++i) cuts.push_back(i);
  return cuts;
}

struct PiecesRow {
  std::string name;
  std::string input;
  std::vector<std::size_t> cuts;
  /// The characters that `input` given in one read brings, in CP866.
  std::string read_whole;
};

const std::string kSession = "15\n3.37 kJ\n0\n";
const std::string kCrLfSession = "15\r\n3.37\r\n0\r\n";
/// The problem number spans the 131st and 132nd byte: the record is full with its second digit.
const std::string kAcrossTheRecord = std::string(130, ' ') + "15\n3.37\n0\n";
const std::string kFiller = "15\n3.37\x1A\x00\n0\n"s;

const std::vector<PiecesRow> kPiecesRows = {
    {"inside the number", kSession, {1}, kSession},
    {"inside the answer", kSession, {4}, kSession},
    {"between the answer and the text after it", kSession, {7, 8}, kSession},
    {"between CR and LF", kCrLfSession, {3, 9}, kCrLfSession},
    {"a piece that is only the CR", kCrLfSession, {2, 3}, kCrLfSession},
    {"just before the 132nd byte", kAcrossTheRecord, {131}, kAcrossTheRecord},
    {"just before the 132nd byte, in three", kAcrossTheRecord, {64, 131}, kAcrossTheRecord},
    {"every byte its own read", kSession, every_byte(kSession), kSession},
    {"every byte of a long line its own read", kAcrossTheRecord, every_byte(kAcrossTheRecord),
     kAcrossTheRecord},
    // Ctrl-Z and NUL are dropped only at the end of the whole record, not at a piece's.
    {"a piece that ends with Ctrl-Z and NUL", kFiller, {8, 9}, kFiller},
    {"a last piece of Ctrl-Z", "15\n3.37\x1A", {7}, "15\n3.37\n"},
    {"a last line without its line end", "15\n3.37", {4}, "15\n3.37\n"},
};

TEST(InputLineBufferTest, ALineInPiecesIsTakenAsTheSameLineInOneRead) {
  for (const PiecesRow& row : kPiecesRows) {
    SCOPED_TRACE(row.name);
    const TakenInput whole = take_in_pieces(row.input, {}, false);
    EXPECT_EQ(whole.characters, row.read_whole);
    EXPECT_EQ(whole.status, kExitIoError);
    EXPECT_EQ(whole.report, "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n");
    expect_same(take_in_pieces(row.input, row.cuts, false), whole);
  }
}

std::string repeated(const std::string& text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

TEST(InputLineBufferTest, AUtf8CharacterCutBetweenReadsComesOutWhole) {
  const std::string answer = "15\n3.37 кДж\n0\n";
  // 131 characters and the line end: the last «ж» (bytes 193 and 194) is the 131st character.
  const std::string letters = "15 " + std::string(64, ' ') + repeated("ж", 64) + "\n0\n";
  const std::vector<PiecesRow> rows = {
      {"a letter cut after its first byte", answer, {9}, "15\n3.37 \xAA\x84\xA6\n0\n"},
      {"every byte its own read", answer, every_byte(answer), "15\n3.37 \xAA\x84\xA6\n0\n"},
      {"the 131st character cut",
       letters,
       {194},
       "15 " + std::string(64, ' ') + std::string(64, '\xA6') + "\n0\n"},
  };
  for (const PiecesRow& row : rows) {
    SCOPED_TRACE(row.name);
    const TakenInput whole = take_in_pieces(row.input, {}, true);
    EXPECT_EQ(whole.characters, row.read_whole);
    expect_same(take_in_pieces(row.input, row.cuts, true), whole);
  }
}

// A read that fails after part of a record: the part is read as the end of the input would
// leave it, and the failure ends the run when the next record is wanted, without another read.
TEST(InputLineBufferTest, AReadFailingAfterPartOfALine) {
  struct Row {
    std::string name;
    std::string input;
    std::vector<std::size_t> cuts;
    std::string taken;
    std::string report;
  };
  const std::string read_failed =
      "\r\nrun-time error F6500: READ(CON)\r\n- file not open for reading or file locked\r\n";
  const std::string ended = "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n";
  const std::vector<Row> rows = {
      {"inside the answer", kSession, {5, kReadFails}, "15\n3.\n", read_failed},
      {"after two pieces", kSession, {5, 6, kReadFails}, "15\n3.3\n", read_failed},
      {"after a whole line", kSession, {3, kReadFails}, "15\n", read_failed},
      {"after Ctrl-Z alone", "15\n\x1A"s + "0\n", {3, 4, kReadFails}, "15\n", ended},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ConsoleDeviceFake pipe;
    script_pieces(pipe, row.input, row.cuts);
    const TakenInput taken = take_all(pipe, pipe);
    EXPECT_EQ(taken.characters, row.taken);
    EXPECT_EQ(taken.report, row.report);
    EXPECT_EQ(taken.status, kExitIoError);
    // Nothing is read after the failure: one read for each piece before it, and the failure.
    EXPECT_EQ(pipe.read_calls(), row.cuts.size());
  }
}

}  // namespace
}  // namespace thermocheck
