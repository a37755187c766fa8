// The program with only one of standard input and output at a terminal: it takes the
// interactive mode only when both are, so either half alone gives the redirected run's bytes.

#include <gtest/gtest.h>

#include "tests/byte_expectations.h"
#include "tests/golden_transcript.h"
#include "tests/terminal_session.h"

namespace thermocheck::end_to_end {
namespace {

// «0» at the first prompt: redirected, the stop ends the prompt's line and writes one more
// line end after its text; at a terminal the typed line end has ended the line, and the stop's
// own line end is the last.
TEST(TerminalSidesTest, OneSideAtATerminalIsARedirectedRun) {
  const GoldenTranscript golden = load_golden("stop_at_first_prompt");
  ASSERT_FALSE(golden.terminal);
  {
    SCOPED_TRACE("input at the terminal, output to a file");
    TerminalSession session({}, TerminalKeys::posix, TerminalSides::input);
    session.type_line("0");
    EXPECT_EQ(session.finish(), golden.end);
    expect_same_bytes("stdout", golden.output, session.redirected_output());
    expect_same_bytes("stderr", golden.errors, session.errors());
  }
  {
    SCOPED_TRACE("input from a file, output to the terminal");
    TerminalSession session({}, TerminalKeys::posix, TerminalSides::output, golden.input);
    EXPECT_EQ(session.finish(), golden.end);
    expect_same_bytes("the screen", golden.output, session.screen());
    expect_same_bytes("stderr", golden.errors, session.errors());
  }
}

}  // namespace
}  // namespace thermocheck::end_to_end
