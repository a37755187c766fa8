#include "device/utf16_line_reader.h"

#include <algorithm>

#include "text/cp866_table.h"

namespace thermocheck {

namespace {

constexpr bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

bool Utf16LineReader::take_unit(char16_t unit, std::span<char> buffer, std::size_t& filled) {
  if (high_surrogate_pending_) {
    // With its low surrogate the pair is one character; without, the high one stands alone
    // as a character of its own, and this unit follows it.
    high_surrogate_pending_ = false;
    buffer[filled++] = static_cast<char>(kNoCp866Form);
    if (is_low_surrogate(unit)) return true;
    if (filled == buffer.size()) return false;
  }
  if (is_high_surrogate(unit)) {
    high_surrogate_pending_ = true;
    return true;
  }
  buffer[filled++] = cp866_input_byte(unit);  // a lone low surrogate too
  return true;
}

TransferResult Utf16LineReader::read(std::span<char> buffer) {
  buffer = buffer.first(std::min(buffer.size(), units_.size()));
  std::size_t filled = 0;
  if (unit_carried_) {
    unit_carried_ = false;
    take_unit(carried_unit_, buffer, filled);
  }
  while (filled < buffer.size() && (filled == 0 || buffer[filled - 1] != '\n')) {
    // A pending high surrogate keeps the room of its character. When that room is all there
    // is, one more unit decides what it is.
    const std::size_t missing = buffer.size() - filled;
    const std::size_t asked = high_surrogate_pending_ && missing > 1 ? missing - 1 : missing;
    const TransferResult result = source_.read_units(std::span(units_).first(asked));
    if (result.count < 0) {
      // What was taken before the failure is handed over; the next read meets the failure.
      if (filled > 0) break;
      return result;
    }
    if (result.count == 0) {
      // The input ends inside a surrogate pair: the cut pair is one character.
      if (high_surrogate_pending_) {
        high_surrogate_pending_ = false;
        buffer[filled++] = static_cast<char>(kNoCp866Form);
      }
      break;
    }
    const auto count = static_cast<std::size_t>(result.count);
    for (std::size_t i = 0; i < count; ++i) {
      if (!take_unit(units_[i], buffer, filled)) {
        // Only the one unit asked for the last room can be left over.
        carried_unit_ = units_[i];
        unit_carried_ = true;
        break;
      }
    }
    // Less than asked is all the console has for now, unless it cut a pair.
    if (count < asked && filled > 0 && !high_surrogate_pending_) break;
  }
  return {static_cast<long>(filled), 0};
}

}  // namespace thermocheck
