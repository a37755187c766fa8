/*
 * Builds the text of the run-time error reports in a fixed buffer, without writing it anywhere.
 * The three report functions look up a message in constant tables, then hand letter, number,
 * heading and message to one shared routine that appends them in order. The tables are
 * compile-time constants, so static assertions can check the row order and the longest report's
 * length during the build.
 */
#include "console/report_text.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "console/io_error_numbers.h"

namespace thermocheck {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kReportLead = "\r\nrun-time error ";

struct NumberedMessage {
  int number;
  std::string_view message;
};

// Rows may stand in any order, since the lookup compares numbers; if a number were entered twice,
// the first row would win.
constexpr std::array kIoErrorMessages = {
    NumberedMessage{kIntegerOverflow, "INTEGER overflow on input"},
    NumberedMessage{kInvalidInteger, "invalid INTEGER"},
    NumberedMessage{kIndefiniteReal, "REAL indefinite ( uninitialized or previous error )"},
    NumberedMessage{kInvalidReal, "invalid REAL"},
    NumberedMessage{kRealOverflow, "REAL math overflow"},
    NumberedMessage{kMultipleRadix, "multiple radix specifiers"},
    NumberedMessage{kIllegalRadix, "illegal radix specifier"},
    NumberedMessage{kTerminalLineTooLong, "terminal buffer overflow"},
    NumberedMessage{kOutputWriteFailed, "file read-only or locked against writing"},
    NumberedMessage{kNoSpaceOnDevice, "no space left on device"},
    NumberedMessage{kReadFailed, "file not open for reading or file locked"},
    NumberedMessage{kEndOfInput, "end of file encountered"},
    NumberedMessage{kRepeatCountBelowOne, "positive integer expected in repeat field"},
    NumberedMessage{kMultipleRepeat, "multiple repeat field"},
    NumberedMessage{kQuotedOrBracketedNumber, "invalid number in input"},
};

constexpr std::array kFatalErrorMessages = {
    NumberedMessage{kFloatingPointNotLoaded, "floating point not loaded"},
};

template <std::size_t N>
constexpr std::string_view find_message(const std::array<NumberedMessage, N>& table, int number) {
  // An unknown number falls through to an empty view, and a report built from it has nothing after
  // its "- ".
  for (const NumberedMessage& entry : table) {
    if (entry.number == number) return entry.message;
  }
  return {};
}

/// What follows the number on a report's first line. Reads and writes name the console as the
/// unit "CON" in both directions.
constexpr std::string_view operation_text(IoOperation operation) {
  switch (operation) {
    case IoOperation::read:
      return ": READ(CON)";
    case IoOperation::write:
      return ": WRITE(CON)";
  }
  return {};
}

/// What each floating-point exception reports: the two digits after M61 (and after the status
/// base) and the message. A row's place is its exception's value.
struct FpReport {
  FpException exception;
  int number;
  std::string_view message;
};

// The number can't be derived from the enumerator: overflow has the value 2 but the number 4,
// which gives M6104.
constexpr std::array kFpReports = {
    FpReport{FpException::invalid, 1, "floating-point error: invalid"},
    FpReport{FpException::divide_by_zero, 3, "floating-point error: divide by 0"},
    FpReport{FpException::overflow, 4, "floating-point error: overflow"},
};

// The enumerator's value is the index itself, so `exception` must be one that has a row here.
constexpr const FpReport& fp_report(FpException exception) {
  return kFpReports[static_cast<std::size_t>(exception)];
}

// Stops the build when rows or enumerators are reordered on one side only. It looks just at the
// rows that exist, so a new enumerator needs its row added with it.
constexpr bool rows_in_exception_order() {
  for (std::size_t i = 0; i < kFpReports.size(); ++i) {
    if (static_cast<std::size_t>(kFpReports[i].exception) != i) return false;
  }
  return true;
}
static_assert(rows_in_exception_order());

/// Every report has one shape: CR LF, "run-time error ", the letter and number, the heading,
/// CR LF, "- ", the message, CR LF.
ReportText numbered_report(std::string_view letter, int number, std::string_view heading,
                           std::string_view message) {
  ReportText report;
  report.append(kReportLead);
  report.append(letter);
  report.append_decimal(number);
  report.append(heading);
  report.append(kLineEnd);
  report.append("- ");
  report.append(message);
  report.append(kLineEnd);
  return report;
}

// The longest report, F6102 with a write's heading, must fit its buffer.
static_assert(kReportLead.size() + 5 + operation_text(IoOperation::write).size() + 4 +
                  find_message(kIoErrorMessages, kIndefiniteReal).size() + 2 <=
              ReportText::kCapacity);

}  // namespace

void ReportText::append(std::string_view bytes) {
  // Bytes beyond the room left are dropped, so `length_` never passes `kCapacity`. The longest
  // report takes 17 + 5 + 12 + 4 + 51 + 2 = 91 of the 128 bytes.
  const std::size_t room = kCapacity - length_;
  const std::size_t count = std::min(room, bytes.size());
  std::copy_n(bytes.begin(), count, chars_.begin() + static_cast<std::ptrdiff_t>(length_));
  length_ += count;
}

void ReportText::append_decimal(int number) {
  // digits10 is one less than the digits the largest int can have, so the 2 covers that last digit
  // and the minus. The conversion therefore always fits, and its error code needs no check.
  std::array<char, std::numeric_limits<int>::digits10 + 2> digits{};  // and a sign
  const std::to_chars_result end = std::to_chars(digits.begin(), digits.end(), number);
  // to_chars writes no terminating null, so the length comes from the end pointer.
  append(std::string_view(digits.data(), static_cast<std::size_t>(end.ptr - digits.data())));
}

std::string_view io_error_message(int number) { return find_message(kIoErrorMessages, number); }

int fp_error_number(FpException exception) { return fp_report(exception).number; }

// `number` is the full four-digit number here, while the other two builders add their base of 6100
// or 6000 themselves.
ReportText io_error_report(IoOperation operation, int number) {
  return numbered_report("F", number, operation_text(operation), io_error_message(number));
}

ReportText fp_error_report(FpException exception) {
  const FpReport& report = fp_report(exception);
  return numbered_report("M", 6100 + report.number, ": MATH", report.message);
}

ReportText fatal_error_report(int code) {
  // The heading is empty, so the line ends right after the number: code 2 gives "R6002".
  return numbered_report("R", 6000 + code, {}, find_message(kFatalErrorMessages, code));
}

}  // namespace thermocheck
