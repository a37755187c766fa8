#pragma once

#include <string>
#include <string_view>

namespace thermocheck::end_to_end {

/// The text a terminal shows after receiving `output`, for a program that draws its screen the
/// way wine's console does on a terminal: UTF-8 text, CR, LF, and the control sequences ESC [ K
/// (erase to the end of the line), ESC [ n C (cursor n columns forward) and ESC [ ? 25 l / h
/// (cursor hidden, shown).
///
/// The rows are joined with CR LF; each runs to the farthest column that its text or the
/// cursor reached, so the blanks that such a console draws by moving the cursor are still
/// there, and the last row ends at the cursor. A sequence cut off at the end of `output` is
/// left out, as more bytes are on their way. Throws std::invalid_argument on any other control
/// byte or sequence, so a drawing this does not model fails a test instead of passing unseen.
std::string rendered_screen(std::string_view output);

}  // namespace thermocheck::end_to_end
