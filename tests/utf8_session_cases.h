#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace thermocheck::end_to_end {

// What the --utf-8 sessions at a terminal (utf8_terminal_test.cpp) and from a file
// (utf8_session_test.cpp) type and expect alike.

/// `text`, `times` times over.
std::string repeat(std::string_view text, std::size_t times);

inline const std::string kInvalidIntegerReport =
    "\r\nrun-time error F6101: READ(CON)\r\n- invalid INTEGER\r\n";

/// UTF-8 that has no CP866 form, each with what it is, typed where a Cyrillic letter gives
/// F6101.
const std::vector<std::pair<const char*, std::string>>& unreadable_utf8_inputs();

}  // namespace thermocheck::end_to_end
