// The program in a pseudo-terminal (the interactive mode), against golden sessions.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "tests/byte_expectations.h"
#include "tests/golden_transcript.h"
#include "tests/session_encoding.h"
#include "tests/terminal_session.h"

namespace thermocheck::end_to_end {
namespace {

/// Each golden session in CP866, and with --utf-8 in UTF-8: the same session character for
/// character, so the same screen re-encoded, the same reports and the same end.
class TerminalTranscriptTest
    : public ::testing::TestWithParam<std::tuple<std::string, SessionEncoding>> {};

TEST_P(TerminalTranscriptTest, MatchesGolden) {
  const auto& [name, encoding] = GetParam();
  const GoldenTranscript golden = load_golden(name);
  ASSERT_TRUE(golden.terminal) << "a redirected run belongs to the redirected tests";
  TerminalSession session(encoding.arguments);
  std::string screen;  // what the screen must hold so far
  for (const TerminalStep& step : golden.steps) {
    switch (step.kind) {
      case TerminalStep::Kind::screen:
        screen += encoding.convert(step.bytes);
        // Typing only once these bytes are there proves they came before the input: the line
        // end of a prompt must be written when the read starts, not after the Enter.
        if (!session.wait_for_screen(screen)) {
          expect_same_bytes("the screen before the next input", screen, session.screen());
          FAIL() << "the screen did not reach the expected bytes";
        }
        break;
      case TerminalStep::Kind::line:
        session.type_line(encoding.convert(step.bytes));
        break;
      case TerminalStep::Kind::bytes:
        session.type_bytes(encoding.convert(step.bytes));
        break;
    }
  }
  const ProcessEnd end = session.finish();
  expect_same_bytes("the screen", encoding.convert(golden.output), session.screen());
  expect_same_bytes("stderr", golden.errors, session.errors());
  EXPECT_EQ(end, golden.end);
}

INSTANTIATE_TEST_SUITE_P(Golden, TerminalTranscriptTest,
                         ::testing::Combine(::testing::ValuesIn(golden_names(GoldenKind::terminal)),
                                            ::testing::ValuesIn(session_encodings())),
                         [](const auto& golden) {
                           return std::get<0>(golden.param) + "_" + std::get<1>(golden.param).name;
                         });

}  // namespace
}  // namespace thermocheck::end_to_end
