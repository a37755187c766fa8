#pragma once

#include <cstdint>

#include "console/termination.h"

namespace thermocheck {

/// The floating-point environment the arithmetic reproduces, in the x87 control-word layout:
/// 64-bit significand (bits 8-9 set), round to nearest even (bits 10-11 clear), affine
/// infinity (bit 12 set); invalid, divide-by-zero and overflow unmasked (reported);
/// denormal, underflow and precision masked (default results).
inline constexpr std::uint16_t kFpControlWord = 0x1332;

/// Sets the arithmetic to round to nearest even with clear exception flags. The reported
/// exceptions of kFpControlWord (invalid, divide by zero, overflow) are not left to hardware
/// traps: the checked operations below test their operands exactly and report at the faulting
/// operation, so every platform gives the same reports. Without IEEE arithmetic the run ends
/// with R6002.
void install_fp_environment(Termination& termination);

/// dividend / divisor in double precision. 0/0, infinity/infinity and a NaN operand are an
/// invalid operation; a finite nonzero number divided by zero is a division by zero.
double checked_divide(double dividend, double divisor, Termination& termination);

/// minuend - subtrahend in double precision; infinity minus infinity (same sign) or a NaN
/// operand is an invalid operation.
double checked_subtract(double minuend, double subtrahend, Termination& termination);

/// Rounds to single precision, to nearest even. A finite value whose rounding lies beyond the
/// largest single-precision number, that is |value| >= 2^128 - 2^103 = 3.4028235677973366e38,
/// overflows.
float checked_to_single(double value, Termination& termination);

/// a < b; comparing a NaN is an invalid operation.
bool checked_less(double a, double b, Termination& termination);

}  // namespace thermocheck
