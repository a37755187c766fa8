#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace thermocheck {

/// The operation that a numbered input/output error report names.
enum class IoOperation { read, write };

/// The floating-point exceptions that end the run with a report.
enum class FpException { invalid, divide_by_zero, overflow };

/// The start-up reports, each numbered by the digit after R600.
/// No IEEE floating-point arithmetic: R6002.
inline constexpr int kFloatingPointNotLoaded = 2;

/// The normal stop's text with its line end (28 bytes).
inline constexpr std::string_view kStopText = "Stop - Program terminated.\r\n";
static_assert(kStopText.size() == 28);

/// The bytes of one run-time error report, built without the heap.
class ReportText {
 public:
  static constexpr std::size_t kCapacity = 128;

  void append(std::string_view bytes);
  void append_decimal(int number);
  std::string_view view() const { return {chars_.data(), length_}; }

 private:
  std::array<char, kCapacity> chars_{};
  std::size_t length_ = 0;
};

/// The message of an F number, for example "invalid INTEGER" for 6101; empty if unknown.
std::string_view io_error_message(int number);
/// The two digits after M61, as the table of floating-point reports in report_text.cpp gives.
int fp_error_number(FpException exception);

/// CR LF, "run-time error F6101: READ(CON)", CR LF, "- invalid INTEGER", CR LF.
ReportText io_error_report(IoOperation operation, int number);
/// CR LF, "run-time error M6104: MATH", CR LF, "- floating-point error: overflow", CR LF.
ReportText fp_error_report(FpException exception);
/// CR LF, "run-time error R6002", CR LF, "- floating point not loaded", CR LF.
ReportText fatal_error_report(int code);

}  // namespace thermocheck
