#pragma once

#include "console/termination.h"

namespace thermocheck {

/// Sets the floating-point environment of the run: round to nearest even, with clear
/// exception flags. That is what the x87 control word 0x1332 of the arithmetic comes to here:
/// its 64-bit significand is not needed, since every result is rounded to double and the
/// checked operations below test their operands exactly; its three unmasked exceptions
/// (invalid, divide by zero, overflow) are reported by those operations at the faulting one,
/// not left to hardware traps, so every platform gives the same reports; the masked ones take
/// their default results, as IEEE arithmetic gives them. Without IEEE arithmetic, or where
/// rounding to nearest cannot be set, the run ends with R6002.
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
