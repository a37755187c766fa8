#include "checker/answer_key.h"

namespace thermocheck {

const ProblemEntry& problem_entry(std::int32_t) {
  static constexpr ProblemEntry kNoAnswer{};
  return kNoAnswer;
}

}  // namespace thermocheck
