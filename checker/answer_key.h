#pragma once

#include <array>
#include <cstdint>

namespace thermocheck {

/// Problems in the book, numbered 1 to kProblemCount.
inline constexpr std::int32_t kProblemCount = 336;

/// The stored answers of one problem, fields in the book's order.
struct ProblemEntry {
  /// 0 no stored answer; 1 one answer in single_answer; 2 or 3 questions in part_answers.
  std::int32_t answer_count = 0;
  float single_answer = 0;
  std::array<float, 3> part_answers{};
};

/// The one problem that also holds its first answer in single_answer. Its questions never read
/// it; the answer display prints it.
inline constexpr std::int32_t kProblemWithSingleCopy = 161;

/// The answer book: row n - 1 holds problem n.
using AnswerKey = std::array<ProblemEntry, kProblemCount>;

/// The entry of problem `number`; every number outside 1..kProblemCount gives an entry with no
/// answer and four zeros, so the book is never read outside its rows.
const ProblemEntry& problem_entry(std::int32_t number);

}  // namespace thermocheck
