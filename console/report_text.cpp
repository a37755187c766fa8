#include "console/report_text.h"

#include <algorithm>

#include "console/io_error_numbers.h"

namespace thermocheck {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kReportLead = "\r\nrun-time error ";
/// Reads and writes name the console as the unit "CON" in both directions.
constexpr std::string_view kConsoleUnit = "CON";

struct NumberedMessage {
  int number;
  std::string_view message;
};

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
    NumberedMessage{kHeapSpaceExceeded, "heap space limit exceeded"},
};

constexpr std::array kFatalErrorMessages = {
    NumberedMessage{2, "floating point not loaded"},
    NumberedMessage{9, "not enough space for environment"},
};

template <std::size_t N>
constexpr std::string_view find_message(const std::array<NumberedMessage, N>& table, int number) {
  for (const NumberedMessage& entry : table) {
    if (entry.number == number) return entry.message;
  }
  return {};
}

// The longest report, F6102, must fit its buffer.
static_assert(kReportLead.size() + 5 + std::string_view(": WRITE(CON)").size() + 4 +
                  find_message(kIoErrorMessages, kIndefiniteReal).size() + 2 <=
              ReportText::kCapacity);

std::string_view operation_text(IoOperation operation) {
  switch (operation) {
    case IoOperation::read:
      return ": READ(";
    case IoOperation::write:
      return ": WRITE(";
    case IoOperation::none:
      break;
  }
  return {};
}

std::string_view fp_message(FpException exception) {
  switch (exception) {
    case FpException::invalid:
      return "invalid";
    case FpException::divide_by_zero:
      return "divide by 0";
    case FpException::overflow:
      break;
  }
  return "overflow";
}

}  // namespace

void ReportText::append(std::string_view bytes) {
  const std::size_t room = kCapacity - length_;
  const std::size_t count = std::min(room, bytes.size());
  std::copy_n(bytes.begin(), count, chars_.begin() + static_cast<std::ptrdiff_t>(length_));
  length_ += count;
}

void ReportText::append_decimal(int number) {
  std::array<char, 12> digits{};
  std::size_t count = 0;
  unsigned magnitude =
      number < 0 ? 0U - static_cast<unsigned>(number) : static_cast<unsigned>(number);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) append("-");
  while (count > 0) append(std::string_view(&digits[--count], 1));
}

std::string_view io_error_message(int number) { return find_message(kIoErrorMessages, number); }

int fp_error_number(FpException exception) {
  switch (exception) {
    case FpException::invalid:
      return 1;
    case FpException::divide_by_zero:
      return 3;
    case FpException::overflow:
      break;
  }
  return 4;
}

ReportText io_error_report(IoOperation operation, int number) {
  ReportText report;
  report.append(kReportLead);
  report.append("F");
  report.append_decimal(number);
  if (operation != IoOperation::none) {
    report.append(operation_text(operation));
    report.append(kConsoleUnit);
    report.append(")");
  }
  report.append(kLineEnd);
  report.append("- ");
  report.append(io_error_message(number));
  report.append(kLineEnd);
  return report;
}

ReportText fp_error_report(FpException exception) {
  ReportText report;
  report.append(kReportLead);
  report.append("M610");
  report.append_decimal(fp_error_number(exception));
  report.append(": MATH");
  report.append(kLineEnd);
  report.append("- floating-point error: ");
  report.append(fp_message(exception));
  report.append(kLineEnd);
  return report;
}

ReportText fatal_error_report(int code) {
  ReportText report;
  report.append(kReportLead);
  report.append("R600");
  report.append_decimal(code);
  report.append(kLineEnd);
  report.append("- ");
  report.append(find_message(kFatalErrorMessages, code));
  report.append(kLineEnd);
  return report;
}

}  // namespace thermocheck
