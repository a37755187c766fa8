#include "checker/answer_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

#include "checker/answer_check_cases.h"
#include "console/termination.h"
#include "device/console_device_fake.h"

namespace thermocheck {
namespace {

constexpr float kLargestFloat = std::numeric_limits<float>::max();

struct VerdictCase {
  const char* name;
  float entered;
  float stored;
  bool correct;
};

constexpr VerdictCase kVerdictCases[] = {
    // Problem 185, stored -1550: exactly 2 % away is not strictly inside.
    {"-1581 vs -1550 (+2 % exactly)", -1581.0F, -1550.0F, false},
    {"-1519 vs -1550 (-2 % exactly)", -1519.0F, -1550.0F, false},
    {"-1580.5 vs -1550", -1580.5F, -1550.0F, true},
    {"-1519.5 vs -1550", -1519.5F, -1550.0F, true},
    {"1550 vs -1550 (other sign)", 1550.0F, -1550.0F, false},
    // Problem 15, stored 3.36, held as 3.3599998950958251953125.
    {"3.36 vs 3.36", 3.36F, 3.36F, true},
    {"3.30 vs 3.36", 3.30F, 3.36F, true},
    {"3.42 vs 3.36", 3.42F, 3.36F, true},
    {"3.29 vs 3.36", 3.29F, 3.36F, false},
    {"3.43 vs 3.36", 3.43F, 3.36F, false},
    {"0 vs 3.36 (deviation -1)", 0.0F, 3.36F, false},
    {"-3.36 vs 3.36 (deviation -2)", -3.36F, 3.36F, false},
    {"1e-45 (subnormal) vs 3.36", 1e-45F, 3.36F, false},
    // Problem 10, second question: |deviation| about 0.0199999988, just inside.
    {"61.936 vs 63.2", 61.936F, 63.2F, true},
    // Problem 179, stored 0.25: deviation about 3.2e38, still a float.
    {"8e37 vs 0.25", 8e37F, 0.25F, false},
    // FLT_MAX / 4: the deviation rounds to FLT_MAX itself, the largest that does not overflow.
    {"0x1.fffffep+125 vs 0.25", 0x1.fffffep+125F, 0.25F, false},
    {"-0x1.fffffep+125 vs 0.25", -0x1.fffffep+125F, 0.25F, false},
    // Problem 1, stored 131.4: the largest entry gives a deviation far inside the float range.
    {"FLT_MAX vs 131.4", kLargestFloat, 131.4F, false},
};

TEST(AnswerCheckTest, GivesTheVerdictOfTheTwoPercentRule) {
  static_assert(1e-45F == std::numeric_limits<float>::denorm_min());
  testing::ConsoleDeviceFake console;
  Termination termination{console};
  for (const VerdictCase& test_case : kVerdictCases) {
    SCOPED_TRACE(test_case.name);
    EXPECT_EQ(check_answer(test_case.entered, test_case.stored, termination) == Verdict::correct,
              test_case.correct);
  }
  // A verdict has no other effect: nothing is written and the run goes on.
  EXPECT_TRUE(console.writes().empty());
}

TEST(AnswerCheckTest, ComparesTheWideDeviationNotItsSingleCopy) {
  const float entered = 61.936F;
  const float stored = 63.2F;
  ASSERT_EQ(static_cast<double>(entered), 61.936000823974609375);
  ASSERT_EQ(static_cast<double>(stored), 63.200000762939453125);
  const double deviation = static_cast<double>(entered) / static_cast<double>(stored) - 1.0;
  EXPECT_LT(std::fabs(deviation), static_cast<double>(kRelativeTolerance));
  // The single-precision copy lands on exactly minus the tolerance, which is not inside.
  EXPECT_EQ(static_cast<float>(deviation), -kRelativeTolerance);

  testing::ConsoleDeviceFake console;
  Termination termination{console};
  EXPECT_EQ(check_answer(entered, stored, termination), Verdict::correct);
}

TEST(AnswerCheckTest, RejectsWhatSinglePrecisionArithmeticWouldAccept) {
  const float entered = -1581.0F;
  const float stored = -1550.0F;
  // Division and subtraction in single precision round 1.02 down to inside the tolerance.
  const float single_deviation = entered / stored - 1.0F;
  EXPECT_LT(std::fabs(single_deviation), kRelativeTolerance);

  testing::ConsoleDeviceFake console;
  Termination termination{console};
  EXPECT_EQ(check_answer(entered, stored, termination), Verdict::wrong);
}

struct OverflowCase {
  const char* name;
  float entered;
  float stored;
};

constexpr OverflowCase kOverflowCases[] = {
    {"1e38 vs 0.25 (deviation about 4e38)", 1e38F, 0.25F},
    {"-1e38 vs 0.25 (deviation about -4e38)", -1e38F, 0.25F},
    // 2^126 / 0.25 - 1 rounds to 2^128 in double: the smallest entry that overflows.
    {"2^126 vs 0.25", 0x1p+126F, 0.25F},
    {"-2^126 vs 0.25", -0x1p+126F, 0.25F},
    {"FLT_MAX vs 0.332", kLargestFloat, 0.332F},
};

TEST(AnswerCheckTest, EndsTheRunWithTheOverflowReportWhenTheDeviationLeavesTheFloatRange) {
  for (const OverflowCase& test_case : kOverflowCases) {
    SCOPED_TRACE(test_case.name);
    testing::ConsoleDeviceFake console;
    Termination termination{console};
    EXPECT_EQ(testing::exit_status_of(
                  [&] { check_answer(test_case.entered, test_case.stored, termination); }),
              testing::kOverflowStatus)
        << "a verdict was returned";
    EXPECT_EQ(console.written(Stream::error), testing::kOverflowReport);
    EXPECT_EQ(console.written(Stream::output), "");
  }
}

}  // namespace
}  // namespace thermocheck
