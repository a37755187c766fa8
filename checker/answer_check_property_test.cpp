// check_answer held against the exact rational test |e / s - 1| < t, decided with integers:
// both floats and the tolerance are dyadic rationals, so |e - s| × 2^28 < 5368709 × |s| is
// exact once e and s are brought to a common power of two.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "checker/answer_check.h"
#include "checker/answer_check_cases.h"
#include "checker/answer_key.h"
#include "console/termination.h"
#include "device/console_device_fake.h"
#include "numbers/exact_natural_model.h"

namespace thermocheck {
namespace {

using testing::ConsoleDeviceFake;
using testing::kOverflowReport;
using testing::kOverflowStatus;
using testing::ProcessExited;

// 0.02 × 2^29 = 10737418.24, so 0.02F = 10737418 × 2^-29 = 5368709 × 2^-28.
constexpr std::uint32_t kToleranceNumerator = 5368709;
constexpr int kToleranceShift = 28;
static_assert(std::bit_cast<std::uint32_t>(kRelativeTolerance) == 0x3CA3D70AU);
static_assert(static_cast<double>(kRelativeTolerance) ==
              static_cast<double>(kToleranceNumerator) / (1 << kToleranceShift));

// A deviation of at least 2^128 - 2^103 = 33554431 × 2^103 rounds beyond the largest float.
constexpr std::uint32_t kOverflowNumerator = 33554431;
constexpr int kOverflowShift = 103;
constexpr double kOverflowLimit = 0x1.ffffffp127;
constexpr double kTolerance = static_cast<double>(kRelativeTolerance);
static_assert(kOverflowLimit == static_cast<double>(kOverflowNumerator) * 0x1p103);

using model::ExactNatural;

/// A finite float as (-1)^negative × significand × 2^exponent.
struct Dyadic {
  bool negative;
  std::uint32_t significand;
  int exponent;
};

Dyadic dyadic(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t biased = (bits >> 23) & 0xFFU;
  if (biased == 0) return {(bits >> 31) != 0, bits & 0x7FFFFFU, -149};
  return {(bits >> 31) != 0, (bits & 0x7FFFFFU) | 0x800000U, static_cast<int>(biased) - 150};
}

/// |e - s| and |s| as integers over the same power of two.
struct ScaledDeviation {
  ExactNatural distance;
  ExactNatural stored;
};

ScaledDeviation scaled_deviation(float entered, float stored) {
  const Dyadic e = dyadic(entered);
  const Dyadic s = dyadic(stored);
  const int base = std::min(e.exponent, s.exponent);
  const ExactNatural e_magnitude = ExactNatural(e.significand).shifted_left(e.exponent - base);
  const ExactNatural s_magnitude = ExactNatural(s.significand).shifted_left(s.exponent - base);
  if (e.negative != s.negative) return {e_magnitude + s_magnitude, s_magnitude};
  if (e_magnitude >= s_magnitude) return {e_magnitude - s_magnitude, s_magnitude};
  return {s_magnitude - e_magnitude, s_magnitude};
}

/// |e / s - 1| < t, decided exactly.
bool exactly_within_tolerance(const ScaledDeviation& d) {
  return d.distance.shifted_left(kToleranceShift) < d.stored * ExactNatural(kToleranceNumerator);
}

/// |e / s - 1| >= 2^128 - 2^103, decided exactly.
bool exactly_beyond_single_range(const ScaledDeviation& d) {
  return d.distance >= (d.stored * ExactNatural(kOverflowNumerator)).shifted_left(kOverflowShift);
}

enum class Outcome { correct, wrong, overflow };

const char* outcome_name(Outcome outcome) {
  switch (outcome) {
    case Outcome::correct:
      return "correct";
    case Outcome::wrong:
      return "wrong";
    case Outcome::overflow:
      return "overflow report";
  }
  return "?";
}

void PrintTo(Outcome outcome, std::ostream* out) { *out << outcome_name(outcome); }

/// The outcome the rule gives. The overflow follows the double quotient and the double
/// subtraction of 1, the verdict the exact test. `consistent` tells whether the exact and the
/// double tests agree on both, as they must for any two floats: a quotient of two floats is
/// either exactly on a limit or much farther from it than half a unit of a double.
Outcome model_outcome(float entered, float stored, bool& consistent) {
  const ScaledDeviation d = scaled_deviation(entered, stored);
  const double deviation = static_cast<double>(entered) / static_cast<double>(stored) - 1.0;
  const bool overflow = std::fabs(deviation) >= kOverflowLimit;
  const bool within = exactly_within_tolerance(d);
  consistent = overflow == exactly_beyond_single_range(d) &&
               (overflow || within == (std::fabs(deviation) < kTolerance));
  if (overflow) return Outcome::overflow;
  return within ? Outcome::correct : Outcome::wrong;
}

/// The outcome check_answer gives. A returning call must write nothing; a call that ends the
/// run must do so with the overflow report alone. Anything else is returned in `anomaly`.
Outcome actual_outcome(float entered, float stored, std::string& anomaly) {
  ConsoleDeviceFake console;
  Termination termination(console);
  try {
    const Verdict verdict = check_answer(entered, stored, termination);
    if (!console.writes().empty()) anomaly = "wrote bytes and returned";
    return verdict == Verdict::correct ? Outcome::correct : Outcome::wrong;
  } catch (const ProcessExited& exited) {
    if (exited.status != kOverflowStatus || console.written(Stream::error) != kOverflowReport ||
        !console.written(Stream::output).empty())
      anomaly = "ended with status " + std::to_string(exited.status) + " and stderr \"" +
                console.written(Stream::error) + "\"";
    return Outcome::overflow;
  }
}

/// Counts the pairs where check_answer and the model part, keeping the first few.
class Disagreements {
 public:
  void check(float entered, float stored) {
    bool consistent = true;
    const Outcome expected = model_outcome(entered, stored, consistent);
    std::string anomaly;
    const Outcome actual = actual_outcome(entered, stored, anomaly);
    if (!consistent) anomaly += " (the double and the exact tests differ)";
    ++checked_;
    if (expected == Outcome::overflow) ++overflows_;
    if (expected == Outcome::correct) ++corrects_;
    if (actual == expected && anomaly.empty()) return;
    if (++count_ > 12) return;
    char line[160];
    std::snprintf(line, sizeof line, "\n  entered %a (%.9g), stored %a (%.9g): got %s, want %s ",
                  static_cast<double>(entered), static_cast<double>(entered),
                  static_cast<double>(stored), static_cast<double>(stored), outcome_name(actual),
                  outcome_name(expected));
    first_ += line + anomaly;
  }
  void expect_none(const char* what) const {
    std::printf("%s: %llu pairs, %llu correct, %llu overflow\n", what,
                static_cast<unsigned long long>(checked_),
                static_cast<unsigned long long>(corrects_),
                static_cast<unsigned long long>(overflows_));
    EXPECT_EQ(count_, 0U) << "first disagreements:" << first_;
  }

 private:
  std::uint64_t count_ = 0;
  std::uint64_t checked_ = 0;
  std::uint64_t corrects_ = 0;
  std::uint64_t overflows_ = 0;
  std::string first_;
};

constexpr std::uint32_t kSeed = 20'240'612;

/// Random finite floats from uniformly drawn bit patterns (every magnitude equally likely per
/// binade), optionally excluding zero.
class RandomFloats {
 public:
  explicit RandomFloats(std::uint32_t seed) : generator_(seed) {}
  float any_finite() {
    for (;;) {
      const auto bits = static_cast<std::uint32_t>(generator_());
      if ((bits & 0x7F800000U) != 0x7F800000U) return std::bit_cast<float>(bits);
    }
  }
  float non_zero() {
    for (;;)
      if (const float value = any_finite(); value != 0.0F) return value;
  }
  double uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(generator_);
  }
  int offset(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(generator_);
  }
  bool coin() { return (generator_() & 1U) != 0; }

 private:
  std::mt19937 generator_;
};

/// `value` moved by `ulps` units of its last place away from zero (towards it if negative);
/// nothing is returned if that leaves the finite floats of the same sign.
bool nudge(float value, int ulps, float& nudged) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t magnitude = bits & 0x7FFFFFFFU;
  const auto moved = static_cast<std::int64_t>(magnitude) + ulps;
  if (moved <= 0 || moved >= 0x7F800000) return false;
  nudged = std::bit_cast<float>((bits & 0x80000000U) | static_cast<std::uint32_t>(moved));
  return true;
}

std::vector<float> used_key_values() {
  std::vector<float> values;
  for (std::int32_t problem = 1; problem <= kProblemCount; ++problem) {
    const ProblemEntry& entry = problem_entry(problem);
    if (entry.answer_count == 1) {
      values.push_back(entry.single_answer);
      continue;
    }
    for (std::int32_t i = 0; i < entry.answer_count && i < 3; ++i)
      values.push_back(entry.part_answers[static_cast<std::size_t>(i)]);
  }
  return values;
}

// The cases the book's readers are shown; the model is held to them too.
TEST(AnswerCheckProperty, WorkedCases) {
  struct Case {
    const char* entered;
    float stored;
    Outcome outcome;
  };
  const std::array cases = {
      Case{"3.36", 3.36F, Outcome::correct},       Case{"3.30", 3.36F, Outcome::correct},
      Case{"3.42", 3.36F, Outcome::correct},       Case{"3.29", 3.36F, Outcome::wrong},
      Case{"3.43", 3.36F, Outcome::wrong},         Case{"0", 3.36F, Outcome::wrong},
      Case{"-3.36", 3.36F, Outcome::wrong},        Case{"1e-45", 3.36F, Outcome::wrong},
      Case{"-1580.5", -1550.0F, Outcome::correct}, Case{"-1519.5", -1550.0F, Outcome::correct},
      Case{"-1581", -1550.0F, Outcome::wrong},     Case{"-1519", -1550.0F, Outcome::wrong},
      Case{"1550", -1550.0F, Outcome::wrong},      Case{"61.936", 63.2F, Outcome::correct},
      Case{"8e37", 0.25F, Outcome::wrong},         Case{"1e38", 0.25F, Outcome::overflow},
      Case{"-1e38", 0.25F, Outcome::overflow},     Case{"3.4028234e38", 131.4F, Outcome::wrong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entered);
    const float entered = std::strtof(c.entered, nullptr);
    bool consistent = true;
    EXPECT_EQ(model_outcome(entered, c.stored, consistent), c.outcome);
    EXPECT_TRUE(consistent);
    std::string anomaly;
    EXPECT_EQ(actual_outcome(entered, c.stored, anomaly), c.outcome);
    EXPECT_EQ(anomaly, "");
  }
}

// Entered values of every magnitude against every value the key uses, and entered values
// within a few per cent of them, where both verdicts occur.
TEST(AnswerCheckProperty, AgainstTheKeysValues) {
  const std::vector<float> stored = used_key_values();
  ASSERT_FALSE(stored.empty()) << "the key uses no values";
  std::printf("random seed %u\n", static_cast<unsigned>(kSeed));
  RandomFloats random(kSeed);
  Disagreements log;
  for (const float s : stored) {
    for (int i = 0; i < 4'000; ++i) log.check(random.any_finite(), s);
    for (int i = 0; i < 4'000; ++i)
      log.check(static_cast<float>(static_cast<double>(s) * random.uniform(0.95, 1.05)), s);
  }
  log.expect_none("key values");
}

// Random finite stored values against random entered values of any magnitude, which end in
// the overflow report for about one pair in eight.
TEST(AnswerCheckProperty, RandomPairs) {
  std::printf("random seed %u\n", static_cast<unsigned>(kSeed + 1));
  RandomFloats random(kSeed + 1);
  Disagreements log;
  for (int i = 0; i < 1'000'000; ++i) log.check(random.any_finite(), random.non_zero());
  log.expect_none("random pairs");
}

// Entered values a few units of the last place either side of s × (1 ± t), where the verdict
// turns. s × (1 ± t) needs at most 24 + 29 bits, so the double product is exact and the float
// conversion the only rounding.
TEST(AnswerCheckProperty, NearTheTolerance) {
  const std::vector<float> key = used_key_values();
  std::printf("random seed %u\n", static_cast<unsigned>(kSeed + 2));
  RandomFloats random(kSeed + 2);
  Disagreements log;
  const auto around = [&](float s) {
    for (const double factor : {1.0 + kTolerance, 1.0 - kTolerance}) {
      const auto edge = static_cast<float>(static_cast<double>(s) * factor);
      float e = 0.0F;
      for (int ulps = -3; ulps <= 3; ++ulps)
        if (std::isfinite(edge) && nudge(edge, ulps, e)) log.check(e, s);
    }
  };
  for (const float s : key) around(s);
  for (int i = 0; i < 200'000; ++i) around(random.non_zero());
  log.expect_none("near the tolerance");
}

// Entered values a few units of the last place either side of (2^128 - 2^103) × |s| for
// stored values below 1, with either sign, where the overflow report starts.
TEST(AnswerCheckProperty, NearTheOverflow) {
  std::printf("random seed %u\n", static_cast<unsigned>(kSeed + 3));
  RandomFloats random(kSeed + 3);
  Disagreements log;
  for (int i = 0; i < 100'000; ++i) {
    const float s = random.non_zero();
    const double limit = kOverflowLimit * std::fabs(static_cast<double>(s));
    if (limit > 0x1.fffffep127) continue;
    const auto edge = static_cast<float>(random.coin() ? limit : -limit);
    float e = 0.0F;
    for (int ulps = -3; ulps <= 3; ++ulps)
      if (nudge(edge, ulps, e)) log.check(e, s);
  }
  log.expect_none("near the overflow");
}

}  // namespace
}  // namespace thermocheck
