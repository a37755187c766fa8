// The Windows program at a console: run under wine in a pseudo-terminal, where wine gives it a
// console drawn on the terminal in UTF-8. The program and its emulator are settings:
//
//   export THERMOCHECK_TEST_PROGRAM=$PWD/build-windows/thermocheck.exe
//   THERMOCHECK_TEST_EMULATOR=/usr/lib/wine/wine64 build/tests/windows_console_tests
//
// (Debian's wine64 package keeps its loader off PATH; with the wine package, `wine` will do.)
//
// The console draws its screen rather than passing the program's bytes on: it echoes the typed
// line itself, draws blanks by moving the cursor and hides the cursor while it draws. So these
// tests compare the screen a terminal shows (rendered_screen.h) with the dialogue's texts, the
// console's echo of each typed line included; the report on standard error and the exit status
// are compared byte for byte.

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/cp866_text.h"
#include "tests/golden_transcript.h"
#include "tests/process_end.h"
#include "tests/program_command.h"
#include "tests/rendered_screen.h"
#include "tests/terminal_session.h"
#include "tests/transcript_notation.h"

namespace thermocheck::end_to_end {
namespace {

/// The dialogue's bytes, written in transcript notation, as the console shows them: in UTF-8.
std::string shown(std::string_view notation) {
  return cp866_to_utf8(decode_notation(notation, golden_context()));
}

/// One step of a session: the screen grows by some UTF-8 text, or a line is typed.
struct Step {
  enum class Kind { screen, line } kind;
  std::string text;  ///< UTF-8, as the terminal carries it
};

Step screen(std::string_view notation) { return {Step::Kind::screen, shown(notation)}; }
/// A line typed and Enter, then the console's echo of it.
std::vector<Step> typed(const std::string& line, const std::string& echo) {
  return {{Step::Kind::line, line}, {Step::Kind::screen, echo + "\r\n"}};
}
std::vector<Step> typed(const std::string& line) { return typed(line, line); }

struct Session {
  const char* name;
  std::vector<std::vector<Step>> steps;
  const char* errors;  ///< transcript notation
  ProcessEnd end;
  std::vector<std::string> arguments = {};
};

const std::string kAtNumberPrompt = R"({@opening_screen}{@number_prompt}\r\n)";
const std::string kAtAnswerPrompt = R"({21 blanks}\r\n Введите ответ задачи\r\n{25 blanks}\r\n)";

/// The screen so far against the screen expected so far, row by row.
void expect_same_screen(const std::string& expected, const std::string& actual) {
  if (expected == actual) return;
  std::size_t row = 1;
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
    if (expected[at] == '\n') ++row;
    ++at;
  }
  const auto row_from = [](const std::string& text, std::size_t position) {
    const std::size_t start = text.rfind('\n', position == 0 ? 0 : position - 1);
    const std::size_t first = start == std::string::npos || position == 0 ? 0 : start + 1;
    return text.substr(first, text.find('\r', first) - first);
  };
  ADD_FAILURE() << "the screen differs in row " << row << "\n  expected: «"
                << row_from(expected, at) << "»\n  shown:    «" << row_from(actual, at) << "»";
}

/// Reads the screen until it shows `expected`, possibly followed by more (true), shows something
/// else, or time is up.
bool wait_for_rendered(TerminalSession& session, const std::string& expected) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    const std::string rendered = rendered_screen(session.screen());
    if (rendered.starts_with(expected)) return true;
    if (!expected.starts_with(rendered)) return false;
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (!session.read_some(std::chrono::milliseconds(100))) return false;
  }
}

void PrintTo(const Session& session, std::ostream* os) { *os << session.name; }

/// Sessions of the Windows program; against any other program they would prove nothing.
class WindowsProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program_path().ends_with(".exe"))
        << "set THERMOCHECK_TEST_PROGRAM to the Windows program and THERMOCHECK_TEST_EMULATOR "
           "to wine";
  }
};

class WindowsConsoleTest : public WindowsProgramTest,
                           public ::testing::WithParamInterface<Session> {};

TEST_P(WindowsConsoleTest, ShowsTheDialogue) {
  const Session& session_case = GetParam();
  TerminalSession session(session_case.arguments, TerminalKeys::raw);
  std::string expected;
  for (const std::vector<Step>& steps : session_case.steps) {
    for (const Step& step : steps) {
      if (step.kind == Step::Kind::line) {
        session.type_line(step.text);
        continue;
      }
      expected += step.text;
      // Typing only once the screen shows this proves it came before the input: the line end
      // of a prompt is written when the read starts.
      if (!wait_for_rendered(session, expected)) {
        expect_same_screen(expected, rendered_screen(session.screen()));
        FAIL() << "the screen did not reach the expected text";
      }
    }
  }
  const ProcessEnd end = session.finish();
  expect_same_screen(expected, rendered_screen(session.screen()));
  EXPECT_EQ(session.errors(), decode_notation(session_case.errors, golden_context()));
  EXPECT_EQ(end, session_case.end);
}

/// Problem 15 answered right with `answer`, then the stop after 0.
std::vector<std::vector<Step>> answered_right(const std::string& answer) {
  return {{screen(kAtNumberPrompt)},
          typed("15"),
          {screen(kAtAnswerPrompt)},
          typed(answer),
          {screen(R"({25 blanks}\r\n Ответ правильный\r\n{@number_prompt}\r\n)")},
          typed("0"),
          {screen(R"(Stop - Program terminated.\r\n)")}};
}

const char* const kEndOfInput =
    R"(\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n)";
const char* const kInvalidInteger =
    R"(\r\nrun-time error F6101: READ(CON)\r\n- invalid INTEGER\r\n)";

INSTANTIATE_TEST_SUITE_P(
    Sessions, WindowsConsoleTest,
    ::testing::Values(
        // The title and every text in Russian, problem 15 answered right, the stop after 0.
        Session{"problem_15", answered_right("3.37"), "", ProcessEnd::exited(0)},
        // The console speaks Unicode already, so --utf-8 changes nothing at a console.
        Session{"problem_15_with_the_utf_8_option",
                answered_right("3.37"),
                "",
                ProcessEnd::exited(0),
                {"--utf-8"}},
        // Ctrl-Z and Enter is the end of the input. The typed line is not taken, so the
        // prompt's line end is still pending and the closing step writes it.
        Session{"ctrl_z_enter_ends_the_input",
                {{screen(kAtNumberPrompt)}, typed("\x1A", "^Z"), {screen(R"(\r\n)")}},
                kEndOfInput,
                ProcessEnd::exited(1)},
        Session{"ctrl_z_enter_at_the_answer_prompt",
                {{screen(kAtNumberPrompt)},
                 typed("15"),
                 {screen(kAtAnswerPrompt)},
                 typed("\x1A", "^Z"),
                 {screen(R"(\r\n)")}},
                kEndOfInput,
                ProcessEnd::exited(1)},
        // Typed Cyrillic comes back as CP866: a unit joined to the answer is a character left
        // over, as it is from a CP866 terminal. The line was taken, so nothing follows.
        Session{
            "cyrillic_unit_joined_to_the_answer",
            {{screen(kAtNumberPrompt)}, typed("15"), {screen(kAtAnswerPrompt)}, typed("3.36кДж")},
            R"(\r\nrun-time error F6103: READ(CON)\r\n- invalid REAL\r\n)",
            ProcessEnd::exited(1)},
        Session{"cyrillic_unit_after_a_blank", answered_right("3.36 кДж"), "",
                ProcessEnd::exited(0)},
        // A character without a CP866 form, or beyond the Basic Multilingual Plane (a surrogate
        // pair, which wine's console echoes as two replacement characters), reads as one that
        // belongs to no number.
        Session{"character_without_a_cp866_form",
                {{screen(kAtNumberPrompt)}, typed("15€")},
                kInvalidInteger,
                ProcessEnd::exited(1)},
        Session{"character_beyond_the_basic_plane",
                {{screen(kAtNumberPrompt)}, typed("15😀", "15\uFFFD\uFFFD")},
                kInvalidInteger,
                ProcessEnd::exited(1)},
        // A pair ends a line of 132 units with the console's CR LF: 131 characters, one read,
        // which ends at the line end and does not wait for the next line.
        Session{"pair_at_the_end_of_a_full_line",
                [] {
                  std::vector<std::vector<Step>> steps = answered_right("3.37");
                  steps[1] = typed("15," + std::string(125, '0') + "😀",
                                   "15," + std::string(77, '0') + "\r\n" + std::string(48, '0') +
                                       "\uFFFD\uFFFD");
                  return steps;
                }(),
                "", ProcessEnd::exited(0)},
        // 132 characters with the console's CR LF fill the line buffer and are read; one more
        // is a line too long. The console wraps its echo at its 80 columns. (Zeros, not
        // blanks, lead the number: wine draws a wrapped row of blanks as an erased row, which
        // no screen tells from an empty one.)
        Session{"line_filling_the_buffer",
                {{screen(kAtNumberPrompt)},
                 typed(std::string(128, '0') + "15",
                       std::string(80, '0') + "\r\n" + std::string(48, '0') + "15"),
                 {screen(kAtAnswerPrompt)},
                 typed("\x1A", "^Z"),
                 {screen(R"(\r\n)")}},
                kEndOfInput,
                ProcessEnd::exited(1)},
        Session{"line_too_long",
                {{screen(kAtNumberPrompt)},
                 typed(std::string(129, '0') + "15",
                       std::string(80, '0') + "\r\n" + std::string(49, '0') + "15"),
                 {screen(R"(\r\n)")}},
                R"(\r\nrun-time error F6407: READ(CON)\r\n- terminal buffer overflow\r\n)",
                ProcessEnd::exited(1)}),
    [](const auto& session) { return std::string(session.param.name); });

// Ctrl-C keeps the console's default: the process ends at once, with no report, no stop text
// and no closing line end. Its exit status is the platform's, so it is not compared.
TEST_F(WindowsProgramTest, CtrlCEndsTheRunWithoutAReport) {
  TerminalSession session({}, TerminalKeys::raw);
  ASSERT_TRUE(wait_for_rendered(session, shown(kAtNumberPrompt)));
  session.type_line("15");
  const std::string expected = shown(kAtNumberPrompt) + "15\r\n" + shown(kAtAnswerPrompt);
  ASSERT_TRUE(wait_for_rendered(session, expected));
  session.type_bytes("\x03");
  session.finish();
  expect_same_screen(expected, rendered_screen(session.screen()));
  EXPECT_EQ(session.errors(), "");
}

}  // namespace
}  // namespace thermocheck::end_to_end
