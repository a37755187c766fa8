#include "checker/answer_check.h"

#include <cmath>

#include "console/fp_environment.h"

namespace thermocheck {

Verdict check_answer(float entered, float stored, Termination& termination) {
  // Both floats widen exactly; each step is rounded to nearest in double precision. Near the
  // tolerance the quotient of two floats is never within half an ulp of 1 +- the tolerance and
  // the subtraction is exact, so the verdict is that of the exact rational test.
  const double quotient = checked_divide(entered, stored, termination);
  const double deviation = checked_subtract(quotient, 1.0, termination);
  // The deviation is also rounded to single precision. Nothing reads the float, but the rounding
  // is where a deviation beyond the float range (from |stored| < 1 and a huge entry) overflows
  // and ends the run. The range test is checked_to_single's own comparison, which ends the run
  // through Termination, so no optimisation can drop it; only the unread float is discarded.
  static_cast<void>(checked_to_single(deviation, termination));
  // The wide deviation is compared, not the copy: rounding to single precision can land on
  // exactly the tolerance (61.936 against 63.2) and turn a right answer wrong.
  const bool within =
      checked_less(std::fabs(deviation), static_cast<double>(kRelativeTolerance), termination);
  return within ? Verdict::correct : Verdict::wrong;
}

}  // namespace thermocheck
