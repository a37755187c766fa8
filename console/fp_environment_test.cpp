/*
 * Drives the checked floating-point operations and their start-up on a scripted console, where a
 * report ends in a thrown exit status that the test compares. Operands that must give a result are
 * called directly, so an unexpected report escapes as an exception and fails the test. Expected
 * statuses are 128 plus the report's number: 129 invalid, 131 division by zero, 132 overflow.
 */
#include "console/fp_environment.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "device/console_device_fake.h"

namespace thermocheck {
namespace {

using testing::ConsoleDeviceFake;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

/// A termination on a scripted console, to see how a checked operation ends the run.
class CheckedOperationTest : public ::testing::Test {
 protected:
  // Gives nothing when the operation returns, so a missing report fails the comparison with a
  // status.
  template <typename Operation>
  static std::optional<int> status_of(Operation operation) {
    return testing::exit_status_of(operation);
  }

  // Declared before the termination, which is constructed from it.
  ConsoleDeviceFake console_;
  Termination termination_{console_};
};

TEST_F(CheckedOperationTest, StartUpLeavesRoundToNearestAndNoReport) {
  // Starts from another rounding mode, so that round to nearest can only come from the start-up.
  std::fesetround(FE_UPWARD);
  install_fp_environment(termination_);
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  EXPECT_EQ(console_.written(Stream::error), "");
}

TEST_F(CheckedOperationTest, DivisionReportsInvalidBeforeDivisionByZero) {
  // The divisor is zero here too; 129 rather than 131 shows that the invalid test comes first.
  EXPECT_EQ(status_of([&] { checked_divide(0.0, 0.0, termination_); }), 129);
  EXPECT_EQ(status_of([&] { checked_divide(kInfinity, -kInfinity, termination_); }), 129);
  EXPECT_EQ(status_of([&] { checked_divide(kNan, 1.0, termination_); }), 129);
  EXPECT_EQ(status_of([&] { checked_divide(-3.0, 0.0, termination_); }), 131);
  // The console keeps the text of the earlier reports as well, so only the end is compared.
  EXPECT_TRUE(console_.written(Stream::error)
                  .ends_with("M6103: MATH\r\n- floating-point error: divide by 0\r\n"));
  EXPECT_EQ(checked_divide(1.0, 4.0, termination_), 0.25);
  // Underflow takes its default result.
  EXPECT_EQ(checked_divide(0x1p-1074, 4.0, termination_), 0.0);
}

TEST_F(CheckedOperationTest, DivisionWithOneInfiniteOperandIsNoReport) {
  // An infinite dividend is no division by zero, even by zero: its quotient is exact.
  EXPECT_EQ(checked_divide(kInfinity, 2.0, termination_), kInfinity);
  EXPECT_EQ(checked_divide(-kInfinity, 0.0, termination_), -kInfinity);
  EXPECT_EQ(checked_divide(2.0, -kInfinity, termination_), 0.0);
  EXPECT_EQ(console_.written(Stream::error), "");
}

TEST_F(CheckedOperationTest, SubtractionOfLikeInfinitiesOrANanIsInvalid) {
  EXPECT_EQ(status_of([&] { checked_subtract(kInfinity, kInfinity, termination_); }), 129);
  EXPECT_EQ(status_of([&] { checked_subtract(kNan, 1.0, termination_); }), 129);
  // Unlike signs pass the check: the difference is exactly minus infinity.
  EXPECT_EQ(checked_subtract(-kInfinity, kInfinity, termination_), -kInfinity);
  EXPECT_EQ(checked_subtract(1.5, 1.0, termination_), 0.5);
}

TEST_F(CheckedOperationTest, SingleCopyOverflowsExactlyFromTheRoundingMidpointUp) {
  const double midpoint = 0x1.ffffffp+127;  // 2^128 - 2^103
  // The neighbouring double just below the midpoint still rounds down to the largest single, which
  // pins the limit from both sides.
  EXPECT_EQ(checked_to_single(std::nextafter(midpoint, 0.0), termination_), 0x1.fffffep+127F);
  EXPECT_EQ(checked_to_single(-std::nextafter(midpoint, 0.0), termination_), -0x1.fffffep+127F);
  EXPECT_EQ(status_of([&] { checked_to_single(midpoint, termination_); }), 132);
  EXPECT_EQ(status_of([&] { checked_to_single(-midpoint, termination_); }), 132);
  EXPECT_EQ(status_of([&] { checked_to_single(1e300, termination_); }), 132);
  EXPECT_EQ(checked_to_single(1e-300, termination_), 0.0F);
}

TEST_F(CheckedOperationTest, ComparingANanIsInvalid) {
  EXPECT_TRUE(checked_less(0.01, 0.02, termination_));
  // Equal operands are not less.
  EXPECT_FALSE(checked_less(0.02, 0.02, termination_));
  EXPECT_EQ(status_of([&] { checked_less(kNan, 0.02, termination_); }), 129);
}

}  // namespace
}  // namespace thermocheck
