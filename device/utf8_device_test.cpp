#include "device/utf8_device.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "device/console_device_fake.h"

namespace thermocheck {
namespace {

using testing::ConsoleDeviceFake;

std::string repeat(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

/// One read of the size the free-form input uses.
std::string read_once(ConsoleDevice& device, InputSource source, TransferResult* result = nullptr) {
  std::vector<char> buffer(kConsoleRecordSize);
  const TransferResult got = device.read_input(buffer, source);
  if (result != nullptr) *result = got;
  return got.count <= 0 ? std::string()
                        : std::string(buffer.data(), static_cast<std::size_t>(got.count));
}

struct Utf8DeviceTest : ::testing::Test {
  /// Reads from a terminal or from a file from here on.
  void start(bool terminal_input) {
    source = terminal_input ? InputSource::terminal : InputSource::file;
  }
  std::string read(TransferResult* result = nullptr) { return read_once(device, source, result); }

  ConsoleDeviceFake inner;
  Utf8ConsoleDevice device{inner};
  InputSource source = InputSource::file;
};

TEST_F(Utf8DeviceTest, FileReadsAreFullInCharactersAndNeverReadAhead) {
  start(false);
  // A digit, then 300 letters of two bytes each, one line, as a file hands them over.
  std::string input(1, '1');
  input += repeat("ж", 300) + "\n";
  inner.add_input(input);
  const std::string zh(1, '\xA6');
  std::string first(1, '1');
  first += repeat(zh, 131);
  EXPECT_EQ(read(), first);
  // Those 132 characters are 263 bytes, and not one byte past them was asked for: what a read
  // takes from a file is gone for whoever reads the input next. (Reads of the whole record
  // would have taken 264.)
  std::size_t asked = 0;
  for (const std::size_t size : inner.read_sizes()) asked += size;
  EXPECT_EQ(asked, 263U);
  EXPECT_EQ(read(), repeat(zh, 132));
  EXPECT_EQ(read(), repeat(zh, 37) + "\n");
  TransferResult end;
  EXPECT_EQ(read(&end), "");
  EXPECT_EQ(end.count, 0);
}

TEST_F(Utf8DeviceTest, FileReadsRunOverLineEnds) {
  start(false);
  // As in CP866, a read from a file is not cut at a line end: 20 lines of 4 letters and LF
  // (9 bytes each in UTF-8) come as 100 characters in one read.
  inner.add_input(repeat("Отве\n", 20));
  EXPECT_EQ(read().size(), 100U);
}

TEST_F(Utf8DeviceTest, TerminalReadsStopAtTheTypedLineEnd) {
  start(true);
  // 10 letters and 111 ASCII characters with the line end fill the 132 bytes that are asked
  // for first: the read must end with the line, not wait for the next one.
  const std::string line = repeat("ж", 10) + repeat("1", 111) + "\n";
  ASSERT_EQ(line.size(), kConsoleRecordSize);
  inner.add_input(line);
  inner.add_input("Ё\n");
  EXPECT_EQ(read(), repeat("\xA6", 10) + repeat("1", 111) + "\n");
  EXPECT_EQ(read(), "\xF0\n");
}

TEST_F(Utf8DeviceTest, TerminalLinesLongerThanTheBufferFillIt) {
  start(true);
  // 132 letters and the line end do not fit: the read brings 132 characters without the line
  // end, which the free-form input reports as a line too long, as it does in CP866.
  inner.add_input(repeat("ж", 132) + "\n");
  EXPECT_EQ(read(), repeat("\xA6", 132));
}

TEST_F(Utf8DeviceTest, AReadThatFillsTheRecordIsTheLastOne) {
  // A full record is handed over at once: one more read could wait for input (a Windows pipe
  // does) or take bytes of the next record.
  const struct {
    const char* what;
    InputSource source;
    std::string first;
  } cases[] = {
      {"a file", InputSource::file, repeat("1", 132)},
      {"a terminal line longer than the record", InputSource::terminal, repeat("1", 132)},
      {"letters of two bytes", InputSource::file, repeat("ж", 132)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleDeviceFake platform;
    Utf8ConsoleDevice translated(platform);
    platform.add_input(c.first);
    platform.add_input("2\n");
    EXPECT_EQ(read_once(translated, c.source).size(), kConsoleRecordSize);
    std::size_t asked = 0;
    for (const std::size_t size : platform.read_sizes()) {
      EXPECT_GT(size, 0U);
      asked += size;
    }
    EXPECT_EQ(asked, c.first.size()) << platform.read_calls() << " reads";
    EXPECT_EQ(read_once(translated, c.source), "2\n");
  }
}

TEST_F(Utf8DeviceTest, SequenceSplitAcrossReadsDecodesWhole) {
  start(true);
  inner.add_input("3\xD0");
  inner.add_input("\xB5\n");
  EXPECT_EQ(read(), "3\xA5\n");
}

TEST_F(Utf8DeviceTest, CharacterBeyondTheBufferComesFirstNextTime) {
  start(false);
  // 131 characters and the start of a sequence fill the first 132 bytes; the byte that cuts
  // the sequence gives two characters, one more than there is room for.
  inner.add_input(repeat("1", 131) + "\xD0" + "a\n");
  EXPECT_EQ(read(), repeat("1", 131) + "\xFE");
  EXPECT_EQ(read(), "a\n");
  // Given once: then the input ends.
  TransferResult end;
  EXPECT_EQ(read(&end), "");
  EXPECT_EQ(end.count, 0);
}

TEST_F(Utf8DeviceTest, EndOfInputAndFailures) {
  start(false);
  inner.add_input("7\xE2\x82");
  EXPECT_EQ(read(), "7\xFE") << "a sequence cut by the end of the input";
  TransferResult result;
  inner.add_read_failure(EIO);
  EXPECT_EQ(read(&result), "");
  EXPECT_EQ(result.count, -1);
  EXPECT_EQ(result.error, EIO);
  EXPECT_EQ(read(&result), "");
  EXPECT_EQ(result.count, 0);
}

TEST_F(Utf8DeviceTest, WritesGoOutTranslatedOneCallEach) {
  ASSERT_TRUE(device.write_bytes(Stream::output, "\x8E\xE2\xA2\xA5\xE2").ok());
  ASSERT_TRUE(device.write_bytes(Stream::output, "\r\n").ok());
  ASSERT_TRUE(device.write_bytes(Stream::error, "run-time error F6101: READ(CON)\r\n").ok());
  ASSERT_EQ(inner.writes().size(), 3U);
  EXPECT_EQ(inner.writes()[0].bytes, "Ответ");
  EXPECT_EQ(inner.writes()[1].bytes, "\r\n");
  EXPECT_EQ(inner.writes()[2].bytes, "run-time error F6101: READ(CON)\r\n");
  EXPECT_EQ(inner.writes()[2].stream, Stream::error);
}

TEST_F(Utf8DeviceTest, WriteFailuresPassThrough) {
  inner.fail_writes(Stream::output, ENOSPC);
  EXPECT_EQ(device.write_bytes(Stream::output, "\x80").error(), ENOSPC);
}

TEST(Utf8DeviceStreamsTest, OnlyTheChosenStreamsAreTranslated) {
  ConsoleDeviceFake inner;
  Utf8ConsoleDevice output_only(inner, {.input = false, .output = true});
  inner.add_input("\xA6\n");
  std::vector<char> buffer(kConsoleRecordSize);
  ASSERT_EQ(output_only.read_input(buffer, InputSource::file).count, 2);
  EXPECT_EQ(buffer[0], '\xA6');
  (void)output_only.write_bytes(Stream::output, "\xA6");
  EXPECT_EQ(inner.written(Stream::output), "ж");

  ConsoleDeviceFake other;
  Utf8ConsoleDevice input_only(other, {.input = true, .output = false});
  (void)input_only.write_bytes(Stream::output, "\xA6");
  EXPECT_EQ(other.written(Stream::output), "\xA6");
}

}  // namespace
}  // namespace thermocheck
