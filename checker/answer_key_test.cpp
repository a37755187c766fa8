/*
 * Checks the stored answers through problem_entry alone: a few exact values, the range of
 * magnitudes the questions use, and the entry given for numbers outside the book. Stored zeros and
 * rounded decimals are compared by bit pattern, since == would accept -0 for +0. The tests share
 * no state and can run in any order.
 */
#include "checker/answer_key.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace thermocheck {
namespace {

/// Compared as bit patterns, so that a sign or the last bit of a rounding shows.
std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

void expect_entry(const ProblemEntry& entry, std::int32_t answer_count, float single_answer,
                  const std::array<float, 3>& part_answers) {
  EXPECT_EQ(entry.answer_count, answer_count);
  EXPECT_EQ(bits(entry.single_answer), bits(single_answer)) << entry.single_answer;
  for (std::size_t part = 0; part < part_answers.size(); ++part) {
    EXPECT_EQ(bits(entry.part_answers[part]), bits(part_answers[part]))
        << "part " << part << ": " << entry.part_answers[part];
  }
}

// The key holds the nearest single-precision value, not the decimal: the exact values the
// book's readers are told about.
TEST(AnswerKeyTest, HoldsTheNearestSinglePrecisionNumbers) {
  const float problem_15 = problem_entry(15).single_answer;
  EXPECT_EQ(bits(problem_15), bits(0x1.ae147ap+1F));
  EXPECT_EQ(static_cast<double>(problem_15), 3.3599998950958251953125);
  const float problem_1 = problem_entry(1).single_answer;
  EXPECT_EQ(bits(problem_1), bits(0x1.06ccccp+7F));
  EXPECT_EQ(static_cast<double>(problem_1), 131.399993896484375);
  EXPECT_EQ(static_cast<double>(problem_entry(10).part_answers[1]), 63.200000762939453125);
  // Above 2^24 a float holds only even integers; 29510000 is even and below 2^25, so it is stored
  // exactly.
  EXPECT_EQ(static_cast<double>(problem_entry(129).single_answer), 29510000.0);
  EXPECT_EQ(static_cast<double>(problem_entry(179).single_answer), 0.25);
}

TEST(AnswerKeyTest, UsedMagnitudesRangeFromProblem179ToProblem129) {
  float largest = 0.0F;
  float smallest = std::numeric_limits<float>::infinity();
  std::int32_t largest_problem = 0;
  std::int32_t smallest_problem = 0;
  for (std::int32_t problem = 1; problem <= kProblemCount; ++problem) {
    const ProblemEntry& entry = problem_entry(problem);
    const auto note = [&](float value) {
      const float magnitude = std::fabs(value);
      // The strict comparison keeps the lowest problem number when magnitudes tie.
      if (magnitude > largest) {
        largest = magnitude;
        largest_problem = problem;
      }
      if (magnitude < smallest) {
        smallest = magnitude;
        smallest_problem = problem;
      }
    };
    if (entry.answer_count == 1) note(entry.single_answer);
    // Without the count test, a single-answer entry would also note part_answers[0], an unused
    // zero, and smallest would drop to 0.
    for (std::int32_t part = 0; entry.answer_count >= 2 && part < entry.answer_count; ++part) {
      note(entry.part_answers[static_cast<std::size_t>(part)]);
    }
  }
  EXPECT_EQ(largest, 29510000.0F);
  EXPECT_EQ(largest_problem, 129);
  EXPECT_EQ(smallest, 0.25F);
  EXPECT_EQ(smallest_problem, 179);
}

TEST(AnswerKeyTest, NumbersOutsideTheBookGiveAnEmptyEntry) {
  // 0 and 337 sit right beside the valid range. For the int32 minimum, number - 1 would overflow,
  // so the range has to be checked before the row index is formed.
  constexpr std::int32_t kOutside[] = {0, kProblemCount + 1, -1,
                                       std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max()};
  for (const std::int32_t number : kOutside) {
    // Names the number in a failure, as the expectations inside expect_entry are the same lines
    // for each one.
    SCOPED_TRACE(number);
    expect_entry(problem_entry(number), 0, 0.0F, {});
  }
}

}  // namespace
}  // namespace thermocheck
