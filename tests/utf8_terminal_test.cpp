// --utf-8 against the same sessions in CP866 at a terminal: the same characters give the same
// values, reports, line ends and exit statuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/byte_expectations.h"
#include "tests/golden_transcript.h"
#include "tests/session_encoding.h"
#include "tests/terminal_session.h"
#include "tests/transcript_notation.h"
#include "tests/utf8_session_cases.h"

namespace thermocheck::end_to_end {
namespace {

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
  } cases[] = {{131, kInvalidIntegerReport}, {132, kLineTooLong}, {133, kLineTooLong}};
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

TEST(Utf8TerminalTest, InputWithoutCp866FormReadsAsALetter) {
  const SessionEncoding& utf8 = session_encodings().at(1);
  const TerminalOutcome letter = type_at_terminal(utf8, {"1ж"});
  expect_same_bytes("stderr", kInvalidIntegerReport, letter.errors);
  for (const auto& [what, typed] : unreadable_utf8_inputs()) {
    SCOPED_TRACE(what);
    const TerminalOutcome outcome = type_at_terminal(utf8, {typed});
    expect_same_bytes("stderr", letter.errors, outcome.errors);
    EXPECT_EQ(outcome.end, letter.end);
  }
}

}  // namespace
}  // namespace thermocheck::end_to_end
