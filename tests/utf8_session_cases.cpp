/*
 * Supplies repeated text and a table of inputs that are either valid UTF-8 outside CP866 or
 * malformed UTF-8.
 */
#include "tests/utf8_session_cases.h"

namespace thermocheck::end_to_end {

std::string repeat(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

const std::vector<std::pair<const char*, std::string>>& unreadable_utf8_inputs() {
  // Built on the first call and shared afterwards. The overlong C0 B1 carries the bits of 0x31, so
  // a decoder that let it through would read "1".
  static const std::vector<std::pair<const char*, std::string>> inputs = {
      {"a character CP866 lacks", "1\xE2\x82\xAC"},  // 1€
      {"four bytes", "\xF0\x9F\x98\x80"},            // U+1F600
      // U+40031 and U+40035, whose last bits are those of "15".
      {"four bytes that end like digits", "\xF1\x80\x80\xB1\xF1\x80\x80\xB5"},
      {"a cut four-byte sequence", "\xF0\x9F\x98"},
      {"a cut sequence", "1\xD0"},
      {"a stray continuation byte",
       "\xB5"
       "5"},
      {"an overlong form", "\xC0\xB1"},
      {"a surrogate", "\xED\xA0\x80"},
  };
  return inputs;
}

}  // namespace thermocheck::end_to_end
