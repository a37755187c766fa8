#include "device/utf16_line_reader.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "device/console_device_fake.h"
#include "text/cp866_table.h"

namespace thermocheck {
namespace {

using namespace std::string_literals;

/// A scripted console: each chunk is a typed line (or what the console holds), handed over as
/// ReadConsoleW hands it over: as much of it as is asked for, the rest in the next reads.
class ScriptedConsole final : public Utf16Source {
 public:
  void type(std::u16string units) { reads_.add(std::move(units)); }
  void fail_next_read(int error) { reads_.add_failure(error); }

  // Chunks and failures come out in the order they were queued; once the script is used up, a read
  // gives 0, the end of the input.
  TransferResult read_units(std::span<char16_t> units) override { return reads_.read(units); }

  /// The number of units each read asked for.
  const std::vector<std::size_t>& asked() const { return reads_.sizes(); }

 private:
  testing::ScriptedReads<char16_t> reads_;
};

/// One read of the line reader into a buffer of `size` bytes.
struct ReadOutcome {
  long count = 0;
  int error = 0;
  std::string bytes;
};

/// The byte just before the buffer is a line end, the byte the reader looks for at the end of
/// what it has taken: a reader that looks there before it has taken anything stops at once.
ReadOutcome read_once(Utf16LineReader& reader, std::size_t size = kConsoleRecordSize) {
  std::vector<char> storage(size + 1, '?');
  storage.front() = '\n';
  const std::span<char> buffer = std::span(storage).subspan(1);
  const TransferResult result = reader.read(buffer);
  ReadOutcome outcome{result.count, result.error, {}};
  if (result.count > 0) outcome.bytes.assign(buffer.data(), static_cast<std::size_t>(result.count));
  return outcome;
}

/// The first read of a console at which `typed` is typed, and the units each read asked for.
struct FirstRead {
  ReadOutcome outcome;
  std::vector<std::size_t> asked;
};

FirstRead first_read_of(const std::u16string& typed) {
  ScriptedConsole console;
  console.type(typed);
  Utf16LineReader reader(console);
  ReadOutcome outcome = read_once(reader);
  return {std::move(outcome), console.asked()};
}

constexpr char16_t kHigh = 0xD83D;  // with kLow: U+1F600, beyond the Basic Multilingual Plane
constexpr char16_t kLow = 0xDE00;
const std::string kNoForm(1, static_cast<char>(kNoCp866Form));

TEST(Utf16LineReaderTest, TypedLineBecomesItsCp866Bytes) {
  struct Case {
    const char* what;
    std::u16string typed;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"digits", u"15\r\n", "15\r\n"},
      {"a Cyrillic unit after the answer", u"3.36кДж\r\n", "3.36\xAA\x84\xA6\r\n"},
      {"Ctrl-Z and Enter", u"\x1A\r\n", "\x1A\r\n"},
      {"an empty line", u"\r\n", "\r\n"},
      {"the black square itself", u"1■\r\n", "1" + kNoForm + "\r\n"},
      {"a character CP866 lacks", u"1€2\r\n", "1" + kNoForm + "2\r\n"},
      {"a surrogate pair is one character", u"1"s + kHigh + kLow + u"2\r\n",
       "1" + kNoForm + "2\r\n"},
      {"a lone low surrogate", u"1"s + kLow + u"2\r\n", "1" + kNoForm + "2\r\n"},
      {"a lone high surrogate before an ordinary character", u"1"s + kHigh + u"2\r\n",
       "1" + kNoForm + "2\r\n"},
      {"two high surrogates, then a pair's low one", u""s + kHigh + kHigh + kLow + u"\r\n",
       kNoForm + kNoForm + "\r\n"},
      {"the first and the last pair (U+10000, U+10FFFF)",
       u"1"s + char16_t{0xD800} + char16_t{0xDC00} + char16_t{0xDBFF} + char16_t{0xDFFF} + u"2\r\n",
       "1" + kNoForm + kNoForm + "2\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadOutcome outcome = first_read_of(c.typed).outcome;
    EXPECT_EQ(outcome.bytes, c.bytes);
    EXPECT_EQ(outcome.error, 0);
  }
}

TEST(Utf16LineReaderTest, ReadsNeverAskForMoreUnitsThanCharactersAreMissing) {
  struct Case {
    const char* what;
    std::u16string typed;
    std::vector<std::size_t> asked;
    std::size_t bytes;
    bool ends_with_line_feed;
  };
  const std::u16string letters128(128, u'ж');
  const std::u16string pair{kHigh, kLow};
  const std::vector<Case> cases = {
      {"a short line: one read", u"кДж\r\n", {132}, 5, true},
      {"132 characters with the line end: one read",
       std::u16string(130, u'ж') + u"\r\n",
       {132},
       132,
       true},
      {"133 characters: a full buffer without the line end",
       std::u16string(131, u'ж') + u"\r\n",
       {132},
       132,
       false},
      {"two pairs among 132 characters: the two missing ones are asked for",
       letters128 + pair + pair + u"\r\n",
       {132, 2},
       132,
       true},
      {"a pair in a line of 132 units: one read", letters128 + pair + u"\r\n", {132}, 131, true},
      {"two pairs among 133 characters", letters128 + pair + pair + u"x\r\n", {132, 2}, 132, false},
      {"a pair cut by the end of the first read: its character's room is kept",
       std::u16string(131, u'ж') + pair + u"\r\n",
       {132, 1},
       132,
       false},
      {"pairs in a short line: one read",
       std::u16string(60, u'ж') + pair + std::u16string(60, u'ж') + pair + u"\r\n",
       {132},
       124,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FirstRead first = first_read_of(c.typed);
    EXPECT_EQ(first.asked, c.asked);
    ASSERT_EQ(first.outcome.bytes.size(), c.bytes);
    EXPECT_EQ(first.outcome.bytes.back() == '\n', c.ends_with_line_feed);
  }
}

TEST(Utf16LineReaderTest, CharactersOfALongLineComeInOrderOverSeveralReads) {
  ScriptedConsole console;
  console.type(std::u16string(131, u'ж') + kHigh + u"b\r\n");
  Utf16LineReader reader(console);
  // 131 letters and the lone high surrogate fill the buffer; the letter after it waits.
  EXPECT_EQ(read_once(reader).bytes, std::string(131, '\xA6') + kNoForm);
  EXPECT_EQ(console.asked(), (std::vector<std::size_t>{132, 1}));
  EXPECT_EQ(read_once(reader).bytes, "b\r\n");
  // The carried "b" takes the first place of the second read, so only 131 more units may be asked
  // for.
  EXPECT_EQ(console.asked(), (std::vector<std::size_t>{132, 1, 131}));
}

TEST(Utf16LineReaderTest, EachTypedLineIsOneRead) {
  ScriptedConsole console;
  console.type(u"15\r\n");
  console.type(u"3.37\r\n");
  Utf16LineReader reader(console);
  EXPECT_EQ(read_once(reader).bytes, "15\r\n");
  EXPECT_EQ(read_once(reader).bytes, "3.37\r\n");
  EXPECT_EQ(read_once(reader).count, 0);
}

TEST(Utf16LineReaderTest, SmallerBufferTakesFewerCharacters) {
  ScriptedConsole console;
  console.type(u"абвгд\r\n");
  Utf16LineReader reader(console);
  EXPECT_EQ(read_once(reader, 3).bytes, "\xA0\xA1\xA2");
  // CR and LF are separate characters to the reader, so a small buffer can part them; only the LF
  // ends a line.
  EXPECT_EQ(read_once(reader, 3).bytes, "\xA3\xA4\r");
  EXPECT_EQ(read_once(reader, 3).bytes, "\n");
  EXPECT_EQ(console.asked(), (std::vector<std::size_t>{3, 3, 3}));
}

TEST(Utf16LineReaderTest, ShortReadWithoutLineEndIsHandedOver) {
  // What the console holds for now is handed over without asking it again, one character too.
  const struct {
    std::u16string first;
    std::string first_bytes;
  } cases[] = {{u"12", "12"}, {u"1", "1"}, {u"ж", "\xA6"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first_bytes);
    ScriptedConsole console;
    console.type(c.first);
    console.type(u"3\r\n");
    Utf16LineReader reader(console);
    EXPECT_EQ(read_once(reader).bytes, c.first_bytes);
    // Checked before the second read, which adds a size of its own: one entry shows that the short
    // count of units ended the read.
    EXPECT_EQ(console.asked(), (std::vector<std::size_t>{132}));
    EXPECT_EQ(read_once(reader).bytes, "3\r\n");
  }
}

TEST(Utf16LineReaderTest, EndOfInputInsideAPairGivesItsCharacterFirst) {
  ScriptedConsole console;
  console.type(u"7"s + kHigh);
  Utf16LineReader reader(console);
  EXPECT_EQ(read_once(reader).bytes, "7" + kNoForm);
  // Two units are fewer than the 132 asked for, but the pending high surrogate keeps the read
  // going. With "7" stored, 131 places are missing and one is kept for the pending character,
  // hence 130.
  EXPECT_EQ(console.asked(), (std::vector<std::size_t>{132, 130}));
  EXPECT_EQ(read_once(reader).count, 0);
}

TEST(Utf16LineReaderTest, FailuresAreHandedOverAfterWhatWasTaken) {
  ScriptedConsole console;
  console.fail_next_read(5);
  console.type(std::u16string(131, u'ж') + kHigh);
  console.fail_next_read(6);
  // Queued twice because the reader drops the first: it already has 131 letters to return, and
  // reports the failure only when the next read meets it with nothing stored.
  console.fail_next_read(6);
  Utf16LineReader reader(console);
  const ReadOutcome first = read_once(reader);
  EXPECT_EQ(first.count, -1);
  EXPECT_EQ(first.error, 5);
  // The letters read before the failure come first; the failure is met again by the next read.
  EXPECT_EQ(read_once(reader).bytes, std::string(131, '\xA6'));
  const ReadOutcome third = read_once(reader);
  EXPECT_EQ(third.count, -1);
  EXPECT_EQ(third.error, 6);
  // The last size is 131, not 132: the high surrogate is still pending after the failure and keeps
  // its place in the new buffer.
  EXPECT_EQ(console.asked(), (std::vector<std::size_t>{132, 132, 1, 131}));
}

TEST(Utf16LineReaderTest, OneCharacterBeforeAFailureIsHandedOverToo) {
  // A read of two bytes: a digit and a high surrogate fill it, and the read of the surrogate's
  // partner fails.
  ScriptedConsole console;
  console.type(u"1"s + kHigh);
  console.fail_next_read(6);
  console.fail_next_read(6);
  Utf16LineReader reader(console);
  EXPECT_EQ(read_once(reader, 2).bytes, "1");
  EXPECT_EQ(read_once(reader, 2).error, 6);
}

}  // namespace
}  // namespace thermocheck
