// format_single held against a second, slow and obviously exact method: the value m × 2^e is
// written out in full as a decimal number, and only then rounded to seven
// significant digits and laid out in one of the two forms.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "numbers/exact_natural_model.h"
#include "numbers/number_text.h"
#include "numbers/number_text_cases.h"

namespace thermocheck {
namespace {

using model::ExactNatural;

constexpr int kMinBinaryExponent = -149;  // of the last bit of a subnormal significand
constexpr int kMaxBinaryExponent = 104;   // of the last bit of the largest significand

/// 2^k for k = 0..104 and 5^k for k = 0..149.
struct PowerTables {
  std::vector<ExactNatural> twos;
  std::vector<ExactNatural> fives;

  PowerTables() {
    for (int k = 0; k <= kMaxBinaryExponent; ++k) twos.push_back(ExactNatural::power(2, k));
    for (int k = 0; k <= -kMinBinaryExponent; ++k) fives.push_back(ExactNatural::power(5, k));
  }
};

const PowerTables& power_tables() {
  static const PowerTables tables;
  return tables;
}

/// The exact value of a finite float: (-1)^negative × digits × 10^-scale.
struct ExactDecimal {
  bool negative = false;
  std::string digits;  // most significant first, no leading zero ("0" for zero)
  int scale = 0;
};

/// m × 2^e is m × 2^e when e ≥ 0, and m × 5^-e / 10^-e when e < 0.
ExactDecimal exact_decimal(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t biased = (bits >> 23) & 0xFFU;
  std::uint32_t significand = bits & 0x7FFFFFU;
  int exponent = kMinBinaryExponent;
  if (biased != 0) {
    significand |= 0x800000U;
    exponent = static_cast<int>(biased) - 150;
  }
  ExactDecimal exact;
  exact.negative = (bits >> 31) != 0;
  const ExactNatural& power = exponent >= 0
                                  ? power_tables().twos[static_cast<std::size_t>(exponent)]
                                  : power_tables().fives[static_cast<std::size_t>(-exponent)];
  exact.digits = (power * ExactNatural(significand)).to_decimal();
  exact.scale = exponent >= 0 ? 0 : -exponent;
  return exact;
}

/// The exact value written out in plain decimal notation, for checking the expansion itself.
std::string exact_text(float value) {
  const ExactDecimal exact = exact_decimal(value);
  std::string digits = exact.digits;
  if (exact.scale > 0) {
    const auto scale = static_cast<std::size_t>(exact.scale);
    if (digits.size() <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
    digits.insert(digits.size() - scale, 1, '.');
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  return (exact.negative ? "-" : "") + digits;
}

/// The text of a float by the rule: seven significant digits rounded to nearest with ties away
/// from zero, fixed form for 1 <= |x| < 10^7 (judged before rounding), exponent form otherwise.
std::string model_text(float value) {
  const ExactDecimal exact = exact_decimal(value);
  if (exact.digits == "0") return "0.000000E+00";

  // The first eight digits; ties away from zero make the eighth digit the whole decision.
  std::string digits = exact.digits.substr(0, 8);
  digits.resize(8, '0');
  const int unrounded_exponent = static_cast<int>(exact.digits.size()) - 1 - exact.scale;
  int exponent = unrounded_exponent;
  const bool round_up = digits[7] >= '5';
  digits.resize(7);
  if (round_up) {
    std::size_t i = 7;
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits = "1000000";
      ++exponent;
    } else {
      ++digits[i - 1];
    }
  }

  std::string text = exact.negative ? "-" : "";
  if (unrounded_exponent >= 0 && unrounded_exponent <= 6) {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    digits.resize(whole + kRealDecimals, '0');
    text += digits.substr(0, whole) + "." + digits.substr(whole);
  } else {
    const int magnitude = exponent < 0 ? -exponent : exponent;
    text += digits.substr(0, 1) + "." + digits.substr(1) + "E" + (exponent < 0 ? "-" : "+");
    text += static_cast<char>('0' + magnitude / 10);
    text += static_cast<char>('0' + magnitude % 10);
  }
  return text;
}

bool is_finite_pattern(std::uint32_t bits) { return (bits & 0x7F800000U) != 0x7F800000U; }

/// Counts the values where format_single and the model part, keeping the first few.
class Disagreements {
 public:
  void check(std::uint32_t bits) {
    const auto value = std::bit_cast<float>(bits);
    const std::string expected = model_text(value);
    const NumberText actual = format_single(value);
    if (actual.view() != expected) record(bits, std::string(actual.view()), expected);
  }
  void record(std::uint32_t bits, const std::string& actual, const std::string& expected) {
    const std::lock_guard lock(mutex_);
    if (++count_ > kKept) return;
    char line[128];
    std::snprintf(line, sizeof line, "\n  bits 0x%08X (%.9g): got \"%s\", want \"%s\"",
                  static_cast<unsigned>(bits), static_cast<double>(std::bit_cast<float>(bits)),
                  actual.c_str(), expected.c_str());
    first_ += line;
  }
  std::uint64_t count() const { return count_; }
  const std::string& first() const { return first_; }

 private:
  static constexpr std::uint64_t kKept = 12;
  std::mutex mutex_;
  std::uint64_t count_ = 0;
  std::string first_;
};

void expect_no_disagreement(const Disagreements& log) {
  EXPECT_EQ(log.count(), 0U) << "first disagreements:" << log.first();
}

TEST(NumberTextOracle, ExactExpansionOfKnownValues) {
  struct Case {
    float value;
    std::string_view text;
  };
  const std::array cases = {
      Case{3.36F, "3.3599998950958251953125"},
      Case{131.4F, "131.399993896484375"},
      Case{63.2F, "63.200000762939453125"},
      Case{61.936F, "61.936000823974609375"},
      Case{0.02F, "0.0199999995529651641845703125"},
      Case{-0.25F, "-0.25"},
      Case{29510000.0F, "29510000"},
      Case{std::bit_cast<float>(0x7F7FFFFFU), "340282346638528859811704183484516925440"},
      Case{std::bit_cast<float>(0x00000001U),
           "0.00000000000000000000000000000000000000000000140129846432481707092372958328991613128"
           "026194187651577175706828388979108268586060148663818836212158203125"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(exact_text(c.value), c.text);
  }
}

// The table format_single's own tests use (number_text_test.cpp).
TEST(NumberTextOracle, WorkedValues) {
  for (const testing::WorkedValue& worked : testing::kWorkedValues) {
    SCOPED_TRACE(worked.text);
    EXPECT_EQ(model_text(worked.value), worked.text);
  }
}

// The smallest and largest significand of every binade, subnormals included, of both signs.
TEST(NumberTextOracle, BothEdgesOfEveryBinade) {
  Disagreements log;
  for (std::uint32_t sign : {0U, 0x80000000U}) {
    log.check(sign);
    for (std::uint32_t biased = 0; biased < 255; ++biased) {
      const std::uint32_t base = sign | (biased << 23);
      log.check(biased == 0 ? base | 1U : base);
      log.check(base | 0x7FFFFFU);
    }
  }
  expect_no_disagreement(log);
}

// Around every power of ten the rounding may carry into an eighth digit and the form changes
// at 1 and 10^7: the nearest floats to 10^k and a few neighbours on each side.
TEST(NumberTextOracle, NeighboursOfPowersOfTen) {
  Disagreements log;
  for (int k = -45; k <= 38; ++k) {
    const std::string power = "1e" + std::to_string(k);
    const float nearest = std::strtof(power.c_str(), nullptr);
    const auto centre = std::bit_cast<std::uint32_t>(nearest);
    for (std::uint32_t offset = 0; offset <= 8; ++offset) {
      const std::uint32_t bits = centre + offset - 4;
      if (!is_finite_pattern(bits) || (bits & 0x80000000U) != 0) continue;
      log.check(bits);
      log.check(bits | 0x80000000U);
    }
  }
  expect_no_disagreement(log);
}

// Exact ties at the eighth significant digit: halves from 10^6 to 2^23 and integers ending in 5
// from 10^7 to 2^24 (a sample of each, both signs).
TEST(NumberTextOracle, TiesAtTheEighthDigit) {
  Disagreements log;
  for (std::uint32_t n = 1'000'000; n < (1U << 23); n += 331) {
    const float half = static_cast<float>(n) + 0.5F;
    log.check(std::bit_cast<std::uint32_t>(half));
    log.check(std::bit_cast<std::uint32_t>(-half));
  }
  for (std::uint32_t n = 10'000'005; n <= (1U << 24); n += 130) {
    const auto tie = static_cast<float>(n);
    log.check(std::bit_cast<std::uint32_t>(tie));
    log.check(std::bit_cast<std::uint32_t>(-tie));
  }
  expect_no_disagreement(log);
}

TEST(NumberTextOracle, RandomBitPatterns) {
  constexpr std::uint32_t kSeed = 20'240'611;
  constexpr int kCount = 3'000'000;
  std::printf("random seed %u, %d finite patterns\n", static_cast<unsigned>(kSeed), kCount);
  std::mt19937 generator(kSeed);
  Disagreements log;
  for (int done = 0; done < kCount;) {
    const auto bits = static_cast<std::uint32_t>(generator());
    if (!is_finite_pattern(bits)) continue;
    log.check(bits);
    ++done;
  }
  expect_no_disagreement(log);
}

#ifdef THERMOCHECK_EXHAUSTIVE_TESTS
// Every one of the 2^32 patterns. Infinities and NaNs have no prescribed text: for them only
// a repeatable text that fits the field is asked for.
TEST(NumberTextOracleExhaustive, EveryBitPattern) {
  const unsigned threads = std::max(1U, std::min(15U, std::thread::hardware_concurrency()));
  constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32;
  constexpr std::uint64_t kChunk = std::uint64_t{1} << 20;
  std::atomic<std::uint64_t> next_chunk{0};
  Disagreements log;
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (std::uint64_t start; (start = next_chunk.fetch_add(kChunk)) < kPatterns;) {
        for (std::uint64_t p = start; p < start + kChunk; ++p) {
          const auto bits = static_cast<std::uint32_t>(p);
          if (is_finite_pattern(bits)) {
            log.check(bits);
            continue;
          }
          const float special = std::bit_cast<float>(bits);
          const std::string once(format_single(special).view());
          const std::string twice(format_single(special).view());
          if (once != twice || once.empty()) log.record(bits, once, "a repeatable text");
        }
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  std::printf("all 2^32 patterns on %u threads in %.1f s\n", threads, took.count());
  expect_no_disagreement(log);
}
#endif

}  // namespace
}  // namespace thermocheck
