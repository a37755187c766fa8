#include "console/input.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "console/io_error_numbers.h"
#include "console/output.h"
#include "console/termination.h"
#include "numbers/integer_conversion.h"
#include "numbers/real_conversion.h"

namespace thermocheck {

namespace {

enum class ScanMode { plain, parenthesised, quoted };

constexpr bool is_line_end(char c) { return c == '\r' || c == '\n'; }
constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

/// The state of one request; nothing of it outlives the request.
struct ConsoleInput::Request {
  explicit Request(ValueKind value_kind) : kind(value_kind) {}

  std::string_view text() const { return {chars.data(), length}; }

  const ValueKind kind;
  std::array<char, kValueTextCapacity> chars{};
  std::size_t length = 0;
  ScanMode mode = ScanMode::plain;
  /// A repeat count above 1 was read. A count of 1 leaves the request as if none was written:
  /// blanks after it are passed over, and another count may follow («1*3*4» reads 4).
  bool repeated = false;
  /// A line end ended a value with a non-empty text, so its line is already finished.
  bool ended_at_line_end = false;
};

ConsoleInput::ConsoleInput(ConsoleDevice& device, ConsoleOutput& output, Termination& termination,
                           InputSource source)
    : output_(output), termination_(termination), lines_(device, termination, source) {}

template <typename Value, typename Conversion>
void ConsoleInput::read_value(ValueKind kind, Value& target,
                              Conversion (*convert)(std::string_view)) {
  Request request(kind);
  scan_value(request);
  // An empty text is a null value: the target keeps what it held.
  if (request.length != 0) {
    const Conversion result = convert(request.text());
    if (result.error != 0) fail(result.error);
    target = result.value;
  }
  end_request(request);
}

void ConsoleInput::read_integer(std::int32_t& target) {
  read_value(ValueKind::integer, target, convert_integer);
}

void ConsoleInput::read_real(float& target) { read_value(ValueKind::real, target, convert_real); }

void ConsoleInput::scan_value(Request& request) {
  output_.prepare_console_read();
  for (;;) {
    char c = lines_.take();
    if (is_line_end(c)) {
      finish_line(c);
      if (request.mode == ScanMode::quoted) {
        // A quoted text goes on over the line end; the next line's first character is lost.
        (void)lines_.take();
        continue;
      }
      if (request.length != 0) request.ended_at_line_end = true;
      c = ' ';
    } else if (request.mode == ScanMode::quoted) {
      if (c != '\'') {
        append(request, c);
        continue;
      }
      // Two apostrophes stand for one. After a closing one, the next character is only looked
      // at: it is left for the end of the request, which finishes its line.
      if (lines_.look() != '\'') break;
      append(request, lines_.take());
      continue;
    }

    if (is_blank(c)) {
      // Blanks before the value are passed over, but after a repeat count a blank ends the
      // (null) value, as do blanks anywhere but inside parentheses.
      if (request.length == 0 && !request.repeated) continue;
      if (request.mode == ScanMode::parenthesised) continue;
      break;
    }
    if (c == '(' && request.length == 0) {
      request.mode = ScanMode::parenthesised;
      continue;
    }
    if (c == ')' && request.mode == ScanMode::parenthesised) break;
    if (c == '\'' && request.length == 0) {
      request.mode = ScanMode::quoted;
      continue;
    }
    if (c == '*') {
      handle_repeat_count(request);
      continue;
    }
    if (c == ',' && request.mode != ScanMode::parenthesised) break;
    if (c == '/') break;
    append(request, c);
  }
  if (request.length != 0 && request.mode != ScanMode::plain) fail(kQuotedOrBracketedNumber);
}

void ConsoleInput::handle_repeat_count(Request& request) {
  if (request.repeated) fail(kMultipleRepeat);
  const IntegerConversion count = convert_integer(request.text());
  if (count.error != 0) fail(count.error);
  if (count.value < 1) fail(kRepeatCountBelowOne);
  // Only the value after the asterisk is read; its repetitions would belong to later values,
  // which a request never reads.
  request.repeated = count.value > 1;
  request.length = 0;
}

void ConsoleInput::append(Request& request, char c) {
  if (request.length == request.chars.size()) {
    // Only input from a file can bring a value this long; it is rejected whole, never cut.
    fail(request.kind == ValueKind::integer ? kInvalidInteger : kInvalidReal);
  }
  request.chars[request.length++] = c;
}

void ConsoleInput::end_request(const Request& request) {
  if (request.ended_at_line_end) return;
  // Only a scan that finished its line without ending a value there (a repeat count directly
  // followed by the line end) leaves a terminal's buffer empty here; the next typed line is then
  // read and dropped. From a file the same case drops the next line through its LF.
  if (lines_.terminal_input() && lines_.empty()) (void)lines_.look();
  finish_line('\0');
}

void ConsoleInput::finish_line(char trigger) {
  if (lines_.terminal_input()) {
    lines_.drop_rest();
  } else if (trigger != '\n') {
    while (lines_.take() != '\n') {
    }
  }
  output_.console_line_consumed();
}

void ConsoleInput::fail(int number) { termination_.report_io_error(IoOperation::read, number); }

}  // namespace thermocheck
