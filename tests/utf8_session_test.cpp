// --utf-8 against the same sessions in CP866: at a terminal and from a file, the same
// characters give the same values, reports, line ends and exit statuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/byte_expectations.h"
#include "tests/golden_transcript.h"
#include "tests/redirected_run.h"
#include "tests/session_encoding.h"
#include "tests/terminal_session.h"
#include "tests/transcript_notation.h"

namespace thermocheck::end_to_end {
namespace {

std::string bytes_of(std::string_view notation) {
  return decode_notation(notation, golden_context());
}

std::string repeat(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

const std::string kInvalidInteger = "\r\nrun-time error F6101: READ(CON)\r\n- invalid INTEGER\r\n";
const std::string kInvalidReal = "\r\nrun-time error F6103: READ(CON)\r\n- invalid REAL\r\n";
const std::string kLineTooLong =
    "\r\nrun-time error F6407: READ(CON)\r\n- terminal buffer overflow\r\n";

/// What one terminal session left: the screen after the last prompt, the reports, the end.
struct TerminalOutcome {
  std::string screen;
  std::string errors;
  ProcessEnd end;
};

/// Types each line (already in the session's encoding) at the prompt reached before it.
TerminalOutcome type_at_terminal(const SessionEncoding& encoding,
                                 const std::vector<std::string>& lines) {
  TerminalSession session(encoding.arguments);
  const std::string opening = encoding.convert(bytes_of("{@opening_screen}{@number_prompt}\\r\\n"));
  EXPECT_TRUE(session.wait_for_screen(opening)) << render_notation(session.screen());
  for (const std::string& line : lines) session.type_line(line);
  TerminalOutcome outcome;
  outcome.end = session.finish();
  outcome.screen = session.screen().substr(std::min(opening.size(), session.screen().size()));
  outcome.errors = session.errors();
  return outcome;
}

TEST(Utf8TerminalTest, LongCyrillicLinesEndAtTheSameLength) {
  // The typed line and its line end must fit in 132 characters, so 131 letters are read (and
  // are not a number) while 132 and 133 do not fit. In UTF-8 those lines are 263 to 267 bytes.
  const struct {
    std::size_t letters;
    const std::string& report;
  } cases[] = {{131, kInvalidInteger}, {132, kLineTooLong}, {133, kLineTooLong}};
  for (const auto& c : cases) {
    for (const SessionEncoding& encoding : session_encodings()) {
      SCOPED_TRACE(std::to_string(c.letters) + " letters in " + encoding.name);
      const TerminalOutcome outcome =
          type_at_terminal(encoding, {encoding.convert(bytes_of(repeat("ж", c.letters)))});
      expect_same_bytes("stderr", c.report, outcome.errors);
      EXPECT_EQ(outcome.end, ProcessEnd::exited(1));
      // A line that was read leaves nothing more on the screen; one that did not fit was never
      // consumed, so the closing step ends the prompt's open line.
      EXPECT_EQ(outcome.screen, c.letters == 131 ? "" : "\r\n");
    }
  }
}

TEST(Utf8TerminalTest, UnitTypedAfterTheAnswer) {
  for (const SessionEncoding& encoding : session_encodings()) {
    SCOPED_TRACE(encoding.name);
    const TerminalOutcome glued =
        type_at_terminal(encoding, {"15", encoding.convert(bytes_of("3.36кДж"))});
    expect_same_bytes("stderr", kInvalidReal, glued.errors);
    EXPECT_EQ(glued.end, ProcessEnd::exited(1));

    const TerminalOutcome apart =
        type_at_terminal(encoding, {"15", encoding.convert(bytes_of("3.36 кДж")), "0"});
    EXPECT_NE(apart.screen.find(encoding.convert(bytes_of(" Ответ правильный"))), std::string::npos)
        << render_notation(apart.screen);
    EXPECT_EQ(apart.end, ProcessEnd::exited(0));
  }
}

/// UTF-8 that has no CP866 form, typed where a Cyrillic letter gives F6101.
const std::vector<std::pair<const char*, std::string>> kUnreadableInput = {
    {"a character CP866 lacks", "1\xE2\x82\xAC"},  // 1€
    {"four bytes", "\xF0\x9F\x98\x80"},            // U+1F600
    {"a cut sequence", "1\xD0"},
    {"a stray continuation byte",
     "\xB5"
     "5"},
    {"an overlong form", "\xC0\xB1"},
    {"a surrogate", "\xED\xA0\x80"},
};

TEST(Utf8TerminalTest, InputWithoutCp866FormReadsAsALetter) {
  const SessionEncoding& utf8 = session_encodings().at(1);
  const TerminalOutcome letter = type_at_terminal(utf8, {"1ж"});
  expect_same_bytes("stderr", kInvalidInteger, letter.errors);
  for (const auto& [what, typed] : kUnreadableInput) {
    SCOPED_TRACE(what);
    const TerminalOutcome outcome = type_at_terminal(utf8, {typed});
    expect_same_bytes("stderr", letter.errors, outcome.errors);
    EXPECT_EQ(outcome.end, letter.end);
  }
}

TEST(Utf8RedirectedTest, InputWithoutCp866FormReadsAsALetter) {
  const RedirectedRun letter = run_redirected("1ж\n", {"--utf-8"});
  expect_same_bytes("stderr", kInvalidInteger, letter.errors);
  for (const auto& [what, typed] : kUnreadableInput) {
    SCOPED_TRACE(what);
    const RedirectedRun run = run_redirected(typed + "\n", {"--utf-8"});
    expect_same_bytes("stdout", letter.output, run.output);
    expect_same_bytes("stderr", letter.errors, run.errors);
    EXPECT_EQ(run.end, letter.end);
  }
}

TEST(Utf8RedirectedTest, LongLinesFromAFileContinueAsInCp866) {
  // From a file a line may be longer than one read: 300 letters after «15 » are dropped with
  // the rest of the line in both encodings, though in UTF-8 they span five 132-byte blocks.
  for (const SessionEncoding& encoding : session_encodings()) {
    SCOPED_TRACE(encoding.name);
    const std::string input = bytes_of("15 " + repeat("ж", 300) + R"(\n3.36\n0\n)");
    const RedirectedRun run = run_redirected(encoding.convert(input), encoding.arguments);
    EXPECT_NE(run.output.find(encoding.convert(bytes_of(" Ответ правильный"))), std::string::npos);
    EXPECT_EQ(run.end, ProcessEnd::exited(0));
    EXPECT_EQ(run.errors, "");
  }
}

}  // namespace
}  // namespace thermocheck::end_to_end
