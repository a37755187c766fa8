#include "checker/answer_check.h"

namespace thermocheck {

Verdict check_answer(float, float, Termination&) { return Verdict::wrong; }

}  // namespace thermocheck
