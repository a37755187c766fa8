#pragma once

#include "console/termination.h"

namespace thermocheck {

enum class Verdict { correct, wrong };

/// The single-precision number nearest to 0.02, exactly 0.0199999995529651641845703125
/// (5368709 / 2^28), slightly less than 0.02. It is compared as that value, widened exactly.
inline constexpr float kRelativeTolerance = 0.02F;
static_assert(static_cast<double>(kRelativeTolerance) == 0.0199999995529651641845703125);

/// Right when |entered / stored - 1| is strictly below kRelativeTolerance, computed in double
/// precision. A deviation too large for single precision ends the run with the overflow report
/// instead of returning. `stored` is never zero for a problem's used answers.
///   check_answer(3.37F, 3.36F)       -> correct (deviation about 0.003)
///   check_answer(-1581.0F, -1550.0F) -> wrong   (exactly 2 % away)
///   check_answer(1e38F, 0.25F)       -> the M6104 report, status 132
Verdict check_answer(float entered, float stored, Termination& termination);

}  // namespace thermocheck
