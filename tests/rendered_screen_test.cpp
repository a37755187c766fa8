// The screen model that the Windows console sessions are compared through.

#include "tests/rendered_screen.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace thermocheck::end_to_end {
namespace {

// Each case checks one rule of the model on the complete text, blanks and line ends included. The
// cursor moves matter most: 21 columns forward on an empty row must come back as 21 blanks, and a
// move after the last character must lengthen the row.
TEST(RenderedScreenTest, ShowsWhatATerminalShows) {
  struct Case {
    const char* what;
    std::string output;
    std::string screen;
  };
  const std::vector<Case> cases = {
      {"text and line ends", "ab\r\ncd", "ab\r\ncd"},
      {"cursor hidden and shown around the text", "\x1b[?25lab\x1b[?25h\r\n", "ab\r\n"},
      {"blanks drawn by moving the cursor", "\x1b[K\x1b[21C\r\nx", std::string(21, ' ') + "\r\nx"},
      {"a move of one column without a count", "a\x1b[Cb", "a b"},
      {"the last row ends at the cursor", "abc\x1b[2C", "abc  "},
      {"a carriage return keeps the row's text", "abc\rx", "xbc"},
      {"erasing from the cursor drops the rest", "abcdef\r\x1b[2C\x1b[K", "ab"},
      {"one cell per UTF-8 character", "Ж\xe2\x82\xac\x1b[1C", "Ж€ "},
      {"a sequence cut at the end is left out", "ab\x1b[2", "ab"},
      {"a character cut at the end is left out", "ab\xd0", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rendered_screen(c.output), c.screen);
  }
}

// Each output contains one piece outside the model, which must throw even after ordinary text, as
// in the backspace case. In "\0337" the octal escape ends after three digits, so the string is ESC
// followed by the character 7.
TEST(RenderedScreenTest, RejectsDrawingItDoesNotModel) {
  // Clearing the screen, placing the cursor, a backspace, saving the cursor, a stray byte.
  for (const std::string output : {"\x1b[2J", "\x1b[1;1H", "a\x08", "\0337", "\x80"}) {
    SCOPED_TRACE(output);
    EXPECT_THROW(rendered_screen(output), std::invalid_argument);
  }
}

}  // namespace
}  // namespace thermocheck::end_to_end
