#include "console/fp_environment.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace thermocheck {

namespace {

/// 2^128 - 2^103: the midpoint between the largest single-precision number, 2^128 - 2^104, and
/// 2^128. Every value from here upward rounds to infinity, ties to even included, so a computed
/// value this large overflows. (A typed real has a lower limit of its own,
/// kLargestDoubleReadAsSingle.)
constexpr double kSmallestDoubleRoundingToInfinity = 0x1.ffffffp+127;
static_assert(kSmallestDoubleRoundingToInfinity == 3.4028235677973366e38);

// kFpControlWord taken apart. Its exception masks (bits 0-5, set = default result) must
// unmask exactly the exceptions that the checked operations below report.
constexpr unsigned kInvalidMask = 1U << 0;
constexpr unsigned kDenormalMask = 1U << 1;
constexpr unsigned kDivideByZeroMask = 1U << 2;
constexpr unsigned kOverflowMask = 1U << 3;
constexpr unsigned kUnderflowMask = 1U << 4;
constexpr unsigned kPrecisionMask = 1U << 5;
static_assert((kFpControlWord & (kInvalidMask | kDivideByZeroMask | kOverflowMask)) == 0);
static_assert((kFpControlWord & (kDenormalMask | kUnderflowMask | kPrecisionMask)) ==
              (kDenormalMask | kUnderflowMask | kPrecisionMask));
// Bits 8-9: a 64-bit significand (3). The operations round every double result to 53 bits
// and check their operands exactly, which gives the same verdicts and reports.
static_assert((kFpControlWord >> 8 & 3U) == 3);

/// The rounding that bits 10-11 of the control word name. Only 0, round to nearest even, is
/// ever wanted, and the other modes are not on every platform; they give no mode at all.
constexpr int rounding_of(std::uint16_t control_word) {
  return (control_word >> 10 & 3U) == 0 ? FE_TONEAREST : -1;
}
static_assert(rounding_of(kFpControlWord) == FE_TONEAREST);

}  // namespace

void install_fp_environment(Termination& termination) {
  if constexpr (!std::numeric_limits<double>::is_iec559 || !std::numeric_limits<float>::is_iec559) {
    termination.report_fatal_error(2);
  }
  if (std::fesetround(rounding_of(kFpControlWord)) != 0) termination.report_fatal_error(2);
  std::feclearexcept(FE_ALL_EXCEPT);
}

double checked_divide(double dividend, double divisor, Termination& termination) {
  if (std::isnan(dividend) || std::isnan(divisor) || (dividend == 0 && divisor == 0) ||
      (std::isinf(dividend) && std::isinf(divisor))) {
    termination.report_fp_error(FpException::invalid);
  }
  if (divisor == 0 && std::isfinite(dividend)) {
    termination.report_fp_error(FpException::divide_by_zero);
  }
  return dividend / divisor;
}

double checked_subtract(double minuend, double subtrahend, Termination& termination) {
  if (std::isnan(minuend) || std::isnan(subtrahend) ||
      (std::isinf(minuend) && std::isinf(subtrahend) &&
       std::signbit(minuend) == std::signbit(subtrahend))) {
    termination.report_fp_error(FpException::invalid);
  }
  return minuend - subtrahend;
}

float checked_to_single(double value, Termination& termination) {
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  if (std::isinf(value))
    return std::signbit(value) ? -std::numeric_limits<float>::infinity()
                               : std::numeric_limits<float>::infinity();
  // Tested before the conversion, which is undefined for a value beyond the float range.
  if (std::fabs(value) >= kSmallestDoubleRoundingToInfinity) {
    termination.report_fp_error(FpException::overflow);
  }
  return static_cast<float>(value);
}

bool checked_less(double a, double b, Termination& termination) {
  if (std::isnan(a) || std::isnan(b)) termination.report_fp_error(FpException::invalid);
  return a < b;
}

}  // namespace thermocheck
