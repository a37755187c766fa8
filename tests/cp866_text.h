#pragma once

#include <string>
#include <string_view>

namespace thermocheck::end_to_end {

/// Converts UTF-8 text made of ASCII and the Russian letters А-я, Ё, ё to CP866 bytes.
/// Throws std::invalid_argument on any other character, so a stray symbol in a transcript
/// is a test failure and not a silent mismatch.
std::string utf8_to_cp866(std::string_view utf8);

/// The reverse, exact: ASCII and the Russian letters in UTF-8. Throws std::invalid_argument on
/// any other byte of 0x80 and above, so a transcript is never re-encoded by guess.
std::string dialogue_to_utf8(std::string_view cp866);

/// The reverse, for readable failure messages: CP866 Russian letters become UTF-8, other
/// bytes of 0x80 and above become \xHH escapes.
std::string cp866_to_utf8(std::string_view cp866);

}  // namespace thermocheck::end_to_end
