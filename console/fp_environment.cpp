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

}  // namespace

void install_fp_environment(Termination& termination) {
  if constexpr (!std::numeric_limits<double>::is_iec559 || !std::numeric_limits<float>::is_iec559) {
    termination.report_fatal_error(kFloatingPointNotLoaded);
  }
  if (std::fesetround(FE_TONEAREST) != 0) termination.report_fatal_error(kFloatingPointNotLoaded);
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
