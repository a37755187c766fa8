#pragma once

#include "console/termination.h"

namespace thermocheck {

enum class Verdict { correct, wrong };

/// The single-precision number nearest to 0.02, exactly 0.0199999995529651641845703125.
inline constexpr float kRelativeTolerance = 0.02F;

/// Right when |entered / stored - 1| is strictly below kRelativeTolerance, computed in double
/// precision. A deviation too large for single precision ends the run with the overflow report.
Verdict check_answer(float entered, float stored, Termination& termination);

}  // namespace thermocheck
