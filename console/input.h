#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/line_buffer.h"
#include "device/console_device.h"

namespace thermocheck {

class ConsoleOutput;
class Termination;

/// Characters of one value text: more than a terminal line can hold (131 before its line end)
/// and more than an answer may have (100), so only input from a file can bring a longer one.
/// A longer text is rejected whole, whatever it holds: an integer (a problem number) of 261
/// characters or more, leading zeros included, is F6101, where one of 260 is read; a real is
/// F6103 past 100 characters already, by its conversion.
inline constexpr std::size_t kValueTextCapacity = 260;

/// Reads one free-form integer or real per request from standard input: blanks and empty lines
/// before the value are passed over, the value ends at a blank, comma, slash or line end, and
/// the rest of its line is dropped. Bad or ended input ends the run with a numbered report.
class ConsoleInput {
 public:
  /// From a terminal each read brings one typed line.
  ConsoleInput(ConsoleDevice& device, ConsoleOutput& output, Termination& termination,
               InputSource source);

  /// Stores a signed 32-bit integer into `target`, or leaves it as it was on a null value.
  void read_integer(std::int32_t& target);
  /// Stores a finite single-precision number into `target`, or leaves it on a null value.
  void read_real(float& target);

 private:
  enum class ValueKind { integer, real };
  struct Request;

  /// One request: the value text, its conversion by `convert`, the store, the end of the line.
  template <typename Value, typename Conversion>
  void read_value(ValueKind kind, Value& target, Conversion (*convert)(std::string_view));
  /// Passes over what comes before the value and collects its text; a value that cannot be a
  /// number at all ends the run here.
  void scan_value(Request& request);
  void handle_repeat_count(Request& request);
  void append(Request& request, char c);
  /// Ends the request at the start of a line: the rest of the value's line is dropped.
  void end_request(const Request& request);
  /// Takes the rest of the current line; `trigger` is the character that was just taken.
  void finish_line(char trigger);
  [[noreturn]] void fail(int number);

  ConsoleOutput& output_;
  Termination& termination_;
  InputLineBuffer lines_;
};

}  // namespace thermocheck
