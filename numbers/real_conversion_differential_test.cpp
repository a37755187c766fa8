#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <iostream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "numbers/real_conversion.h"
#include "numbers/real_conversion_cases.h"
#include "numbers/real_conversion_model.h"

namespace thermocheck {
namespace {

using model::Dyadic;
using model::ExactNatural;
using model::model_convert_real;
using model::ModelConversion;

std::uint32_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }

std::string describe(int error, std::uint32_t bits) {
  std::ostringstream text;
  if (error != 0) {
    text << "F" << error;
  } else {
    text << std::hexfloat << std::bit_cast<float>(bits) << " (0x" << std::hex << bits << ")";
  }
  return text.str();
}

// ---------------------------------------------------------------------------------------------
// The model on its own, against values worked out by hand, so that it cannot pass by agreeing
// with a conversion that is wrong in the same way.

TEST(RealConversionModelTest, PowersOfTenAreTheNearest64BitValues) {
  struct Case {
    int decimal_exponent;
    std::uint64_t significand;
    int binary_exponent;
  };
  const Case cases[] = {
      // 10^−1 × 2^67 = 14757395258967641292.8, rounded up.
      {-1, 0xCCCCCCCCCCCCCCCDu, -67},
      // 10^−4 × 2^77 = 15111572745182864683.83, rounded up.
      {-4, 0xD1B71758E219652Cu, -77},
      // 10^−16 × 2^117 = 16615349947311448411.30, rounded down.
      {-16, 0xE69594BEC44DE15Bu, -117},
      // 10^28 × 2^−30 = 9313225746154785156.25: the first positive power that is not exact.
      {28, 0x813F3978F8940984u, 30},
      // 10^27 = 5^27 × 2^27 still fits: exact.
      {27, 0xCECB8F27F4200F3Au, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decimal_exponent);
    const Dyadic power = model::nearest_extended_power_of_ten(c.decimal_exponent);
    EXPECT_EQ(power.significand.low_64(), c.significand);
    EXPECT_EQ(power.significand.bit_length(), 64);
    EXPECT_EQ(power.exponent, c.binary_exponent);
  }
  EXPECT_EQ(
      model::compare(model::nearest_extended_power_of_ten(27), {ExactNatural::power(10, 27), 0}),
      0);
}

TEST(RealConversionModelTest, SingleLimitIsTheLargestSinglePlusOneDoubleUnit) {
  const Dyadic& limit = model::kSingleLimit;
  EXPECT_EQ(limit.significand.shifted_left(limit.exponent).to_decimal(),
            "340282346638528897590636046441678635008");
  // 0xFFFFFF × 2^104 + 2^75.
  const Dyadic expected{ExactNatural(0xFFFFFFu).shifted_left(29) + ExactNatural(1), 75};
  EXPECT_EQ(model::compare(limit, expected), 0);
}

// The table the conversion's own tests use (real_conversion_test.cpp).
TEST(RealConversionModelTest, WorkedTexts) {
  for (const testing::WorkedText& worked : testing::worked_texts()) {
    SCOPED_TRACE("text «" + worked.text + "»");
    const ModelConversion result = model_convert_real(worked.text);
    EXPECT_EQ(result.error, worked.error);
    if (worked.error == 0) {
      EXPECT_EQ(describe(0, result.bits), describe(0, bits_of(worked.value)));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The conversion against the model.

std::uint64_t seed_from_environment() {
  const char* text = std::getenv("THERMOCHECK_REAL_SEED");
  return text != nullptr ? std::strtoull(text, nullptr, 10) : 20261222;
}

/// Feeds texts to both conversions and keeps every disagreement, each with its exact text.
class DifferentialCheck {
 public:
  explicit DifferentialCheck(std::string_view name) : name_(name) {}
  DifferentialCheck(std::string_view name, std::uint64_t seed)
      : name_(std::string(name) + ", seed " + std::to_string(seed)) {
    std::cout << name_ << " (THERMOCHECK_REAL_SEED)\n";
  }

  void check(const std::string& text) {
    const RealConversion actual = convert_real(text);
    const ModelConversion expected = model_convert_real(text);
    tally(expected);
    const bool same = actual.error == expected.error &&
                      (expected.error != 0 || bits_of(actual.value) == expected.bits);
    if (same) return;
    ++disagreements_;
    if (disagreements_ <= kShown) {
      listing_ << "«" << text << "»: convert_real " << describe(actual.error, bits_of(actual.value))
               << ", model " << describe(expected.error, expected.bits) << "\n";
    }
  }

  /// Prints what the texts gave, so a generator that drifts into one outcome shows.
  void expect_none() const {
    std::cout << name_ << ": " << count_ << " texts, F6102 " << f6102_ << ", F6103 " << f6103_
              << ", F6104 " << f6104_ << ", zero " << zero_ << ", subnormal " << subnormal_
              << ", normal " << normal_ << "\n";
    EXPECT_EQ(disagreements_, 0) << name_ << ", " << count_ << " texts; the first " << kShown
                                 << ":\n"
                                 << listing_.str();
  }

 private:
  static constexpr long kShown = 60;

  void tally(const ModelConversion& expected) {
    ++count_;
    const std::uint32_t magnitude = expected.bits & 0x7FFFFFFFu;
    if (expected.error == 6102) {
      ++f6102_;
    } else if (expected.error == 6103) {
      ++f6103_;
    } else if (expected.error == 6104) {
      ++f6104_;
    } else if (magnitude == 0) {
      ++zero_;
    } else if (magnitude < 0x800000u) {
      ++subnormal_;
    } else {
      ++normal_;
    }
  }

  std::string name_;
  long count_ = 0, f6102_ = 0, f6103_ = 0, f6104_ = 0, zero_ = 0, subnormal_ = 0, normal_ = 0;
  long disagreements_ = 0;
  std::ostringstream listing_;
};

/// The digits and the power of ten of a binary number: digits × 10^exponent.
std::pair<std::string, long> exact_decimal(const Dyadic& value) {
  if (value.exponent >= 0) return {value.significand.shifted_left(value.exponent).to_decimal(), 0};
  return {(value.significand * ExactNatural::power(5, -value.exponent)).to_decimal(),
          value.exponent};
}

class Generator {
 public:
  explicit Generator(std::uint64_t seed) : random_(seed) {}

  int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance(int percent) { return uniform(1, 100) <= percent; }
  template <typename T>
  T pick(std::initializer_list<T> choices) {
    return choices.begin()[uniform(0, static_cast<int>(choices.size()) - 1)];
  }

  std::string digits(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text.push_back(static_cast<char>('0' + uniform(0, 9)));
    return text;
  }

  /// An exponent field for the value `exponent`, in any of the notations.
  std::string exponent_field(long exponent, bool may_omit) {
    if (exponent == 0 && may_omit && chance(50)) return "";
    std::string field;
    const char mark = pick({'E', 'e', 'D', 'd', '\0'});
    if (mark != '\0') field.push_back(mark);
    if (exponent < 0) {
      field.push_back('-');
    } else if (mark == '\0' || chance(50)) {
      field.push_back('+');
    }
    if (chance(15)) field += std::string(static_cast<std::size_t>(uniform(1, 3)), '0');
    return field + std::to_string(std::labs(exponent));
  }

  /// A text for digits × 10^exponent, with the point anywhere, or absent, and zeros around.
  std::string layout(std::string number, long exponent, bool negative) {
    std::string text = negative ? "-" : (chance(20) ? "+" : "");
    if (chance(15)) {  // trailing zeros, paid for by the exponent
      const int zeros = uniform(1, 4);
      number += std::string(static_cast<std::size_t>(zeros), '0');
      exponent -= zeros;
    }
    if (chance(15)) number.insert(0, static_cast<std::size_t>(uniform(1, 4)), '0');
    const int length = static_cast<int>(number.size());
    const int style = uniform(0, 3);
    if (style == 0) {  // no point
      return text + number + exponent_field(exponent, true);
    }
    // The point with `after` digits behind it, possibly more than there are digits.
    const int after = style == 1   ? length - 1
                      : style == 2 ? uniform(0, length)
                                   : length + uniform(0, 6);
    if (after > length) number.insert(0, static_cast<std::size_t>(after - length), '0');
    const std::size_t point = number.size() - static_cast<std::size_t>(after);
    if (point == 0 && chance(50)) number.insert(0, "0");
    number.insert(number.size() - static_cast<std::size_t>(after), ".");
    return text + number + exponent_field(exponent + after, true);
  }

  /// Random digits, point and exponent; the exponent mostly keeps the value near the single
  /// range, and sometimes goes far beyond the clamp of E.
  std::string random_text() {
    std::string text = pick({"", "", "-", "+"});
    const int count = uniform(0, 10) == 0 ? uniform(0, 2) : uniform(1, 25);
    std::string mantissa = digits(count);
    if (chance(20) && count > 0) {
      mantissa.replace(0, static_cast<std::size_t>(uniform(1, count)),
                       std::string(static_cast<std::size_t>(uniform(1, count)), '0'));
    }
    int before_point = static_cast<int>(mantissa.size());
    if (chance(75)) {
      before_point = uniform(0, static_cast<int>(mantissa.size()));
      mantissa.insert(static_cast<std::size_t>(before_point), ".");
    }
    text += mantissa;
    if (chance(15)) return text;
    const std::size_t first = mantissa.find_first_not_of("0.");
    const int leading = first == std::string::npos ? 0 : static_cast<int>(first);
    // The value is about 10^(exponent + magnitude).
    const int magnitude = before_point - leading - (leading > before_point ? 0 : 1);
    long target = 0;
    switch (uniform(0, 9)) {
      case 0:
        target = uniform(-400, 400);
        break;
      case 1:
        target = pick(
            {-360L, -347L, -346L, -345L, -330L, -324L, -308L, 308L, 309L, 313L, 314L, 315L, 330L});
        break;
      case 2:
        text += exponent_field(pick({16383L, 16384L, -16383L, -16384L, 99999L, -99999L, 2147483647L,
                                     -2147483647L - 1}),
                               false);
        if (chance(30)) text += digits(uniform(1, 20));  // an exponent of many digits
        return text;
      default:
        target = uniform(-50, 42);
    }
    return text + exponent_field(target - magnitude, false);
  }

  /// A text near the exact decimal value of `value`: its digits cut after 17 to 25 significant
  /// ones (often the 18th), a few units added or taken at the last kept digit, and sometimes
  /// a tail of digits that the conversion must drop.
  std::string near_text(const Dyadic& value, bool negative) {
    auto [number, exponent] = exact_decimal(value);
    const int keep = uniform(0, 3) == 0 ? 18 : uniform(17, 25);
    if (static_cast<int>(number.size()) > keep) {
      exponent += static_cast<long>(number.size()) - keep;
      number.resize(static_cast<std::size_t>(keep));
    }
    const int delta = uniform(-3, 3);
    if (delta != 0 && chance(60)) {
      ExactNatural n = ExactNatural::from_decimal(number);
      const ExactNatural step(static_cast<std::uint64_t>(std::abs(delta)));
      if (delta > 0) {
        n = n + step;
      } else if (n >= step) {
        n = n - step;
      }
      number = n.to_decimal();
    }
    if (chance(40)) {  // a tail past the 18th digit that must not count
      const std::string tail = pick({std::string("9999999"), std::string("0000001"), digits(7)});
      const int length = uniform(1, 7);
      number += tail.substr(0, static_cast<std::size_t>(length));
      exponent -= length;
    }
    if (number == "0") number = "1";
    return layout(number, exponent, negative);
  }

  /// A text of exactly `value`, in any layout.
  std::string exact_text(const Dyadic& value, bool negative) {
    const auto [number, exponent] = exact_decimal(value);
    return layout(number, exponent, negative);
  }

  std::uint32_t random_bits() { return static_cast<std::uint32_t>(random_()); }
  std::uint64_t random_bits_64() { return random_(); }

 private:
  std::mt19937_64 random_;
};

/// The exact value of a finite single-precision bit pattern, sign dropped.
Dyadic single_value(std::uint32_t bits) {
  const std::uint32_t field = (bits >> 23) & 0xFFu;
  const std::uint32_t fraction = bits & 0x7FFFFFu;
  if (field == 0) return {ExactNatural(fraction), -149};
  return {ExactNatural(fraction | 0x800000u), static_cast<int>(field) - 150};
}

/// Halfway between a positive value and the next one up, `unit_exponent` being the exponent
/// of its last bit.
Dyadic midpoint_above(const Dyadic& value, int unit_exponent) {
  const ExactNatural aligned = value.significand.shifted_left(value.exponent - unit_exponent + 1);
  return {aligned + ExactNatural(1), unit_exponent - 1};
}

/// Exponent of the last bit of a finite single.
int single_unit_exponent(std::uint32_t bits) {
  const int field = static_cast<int>((bits >> 23) & 0xFFu);
  return field == 0 ? -149 : field - 150;
}

TEST(RealConversionDifferentialTest, RandomTextsAgreeWithTheModel) {
  const std::uint64_t seed = seed_from_environment();
  Generator generator(seed);
  DifferentialCheck check("random texts", seed);
  for (int i = 0; i < 100000; ++i) check.check(generator.random_text());
  check.expect_none();
}

TEST(RealConversionDifferentialTest, SyntaxErrorsAgreeWithTheModel) {
  const std::uint64_t seed = seed_from_environment();
  Generator generator(seed + 1);
  DifferentialCheck check("malformed texts", seed);
  const std::string alphabet = "0123456789..++--eEdDx ,";
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const int length = generator.uniform(0, 9);
    for (int j = 0; j < length; ++j) {
      text.push_back(alphabet[static_cast<std::size_t>(
          generator.uniform(0, static_cast<int>(alphabet.size()) - 1))]);
    }
    check.check(text);
    // One character slipped into a valid text.
    std::string valid = generator.random_text();
    valid.insert(static_cast<std::size_t>(generator.uniform(0, static_cast<int>(valid.size()))), 1,
                 alphabet[static_cast<std::size_t>(generator.uniform(10, 22))]);
    check.check(valid);
  }
  // Texts padded with leading zeros up to the limit of 100 characters and one beyond it.
  for (int i = 0; i < 2000; ++i) {
    std::string text = generator.random_text();
    const std::size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const auto length = generator.pick<std::size_t>({99, 100, 101});
    if (text.size() < length) text.insert(start, length - text.size(), '0');
    check.check(text);
  }
  check.expect_none();
}

TEST(RealConversionDifferentialTest, TextsNearSingleMidpointsAgreeWithTheModel) {
  const std::uint64_t seed = seed_from_environment();
  Generator generator(seed + 2);
  DifferentialCheck check("single midpoints", seed);
  for (int i = 0; i < 60000; ++i) {
    std::uint32_t bits = generator.random_bits() & 0x7FFFFFFFu;
    switch (generator.uniform(0, 5)) {
      case 0:  // subnormal
        bits &= 0x7FFFFFu;
        break;
      case 1:  // the ends of the range
        bits = generator.pick<std::uint32_t>(
            {0, 1, 2, 0x7FFFFE, 0x7FFFFF, 0x800000, 0x800001, 0x7F7FFFFE, 0x7F7FFFFF});
        break;
      default:  // the values a student types, 1e−12 to 1e12
        bits = 0x2B800000u + bits % (0x55000000u - 0x2B800000u);
    }
    if (bits >= 0x7F800000u) bits = 0x7F7FFFFFu;
    const Dyadic midpoint = midpoint_above(single_value(bits), single_unit_exponent(bits));
    check.check(generator.near_text(midpoint, generator.chance(30)));
    if (generator.chance(20)) check.check(generator.near_text(single_value(bits), false));
  }
  check.expect_none();
}

TEST(RealConversionDifferentialTest, TextsNearDoubleMidpointsAgreeWithTheModel) {
  const std::uint64_t seed = seed_from_environment();
  Generator generator(seed + 3);
  DifferentialCheck check("double midpoints", seed);
  for (int i = 0; i < 50000; ++i) {
    const std::uint64_t fraction = generator.random_bits_64() & ((std::uint64_t{1} << 52) - 1);
    Dyadic value;
    int unit = 0;
    switch (generator.uniform(0, 3)) {
      case 0: {  // a double within the single range
        unit = generator.uniform(-152 - 52, 128 - 52);
        value = {ExactNatural(fraction | (std::uint64_t{1} << 52)), unit};
        break;
      }
      case 1: {  // a double subnormal, the smallest normal doubles, or the largest ones
        const int kind = generator.uniform(0, 2);
        unit = kind == 2 ? 1023 - 52 : -1074;
        value = {ExactNatural(kind == 0 ? fraction >> generator.uniform(0, 52)
                                        : fraction | (std::uint64_t{1} << 52)),
                 unit};
        if (value.significand.is_zero()) value.significand = ExactNatural(1);
        break;
      }
      default: {  // a single midpoint give or take a few double units: double rounding
        std::uint32_t bits = generator.random_bits() % 0x7F800000u;
        const Dyadic single = single_value(bits);
        const Dyadic middle = midpoint_above(single, single_unit_exponent(bits));
        unit = std::max(middle.significand.bit_length() + middle.exponent - 53, -1074);
        ExactNatural aligned = middle.significand.shifted_left(middle.exponent - unit);
        const int offset = generator.uniform(-2, 2);
        if (offset > 0) aligned = aligned + ExactNatural(static_cast<std::uint64_t>(offset));
        if (offset < 0) aligned = aligned - ExactNatural(static_cast<std::uint64_t>(-offset));
        value = {aligned, unit};
      }
    }
    check.check(generator.near_text(midpoint_above(value, unit), generator.chance(30)));
  }
  check.expect_none();
}

// Between 2^50 and 2^60 a double next to a single midpoint, and halfway between two doubles,
// is a number of at most 19 digits, so it can be typed exactly. There the rounding of each
// product to 64 bits decides the result, not the text.
TEST(RealConversionDifferentialTest, ExactTextsOfDoubleMidpointsNextToSingleMidpointsAgree) {
  const std::uint64_t seed = seed_from_environment();
  Generator generator(seed + 4);
  DifferentialCheck check("exact double midpoints", seed);
  for (int i = 0; i < 30000; ++i) {
    const auto field = static_cast<std::uint32_t>(127 + generator.uniform(50, 59));
    const std::uint32_t bits = (field << 23) | (generator.random_bits() & 0x7FFFFFu);
    const Dyadic middle = midpoint_above(single_value(bits), single_unit_exponent(bits));
    const int unit = middle.significand.bit_length() + middle.exponent - 53;
    ExactNatural aligned = middle.significand.shifted_left(middle.exponent - unit);
    const int offset = generator.uniform(-2, 1);
    if (offset > 0) aligned = aligned + ExactNatural(static_cast<std::uint64_t>(offset));
    if (offset < 0) aligned = aligned - ExactNatural(static_cast<std::uint64_t>(-offset));
    check.check(generator.exact_text(midpoint_above({aligned, unit}, unit), generator.chance(30)));
  }
  check.expect_none();
}

// M × 10^E for E of 3 to 7 is exact, and can be made a tie of the 64-bit rounding whose
// breaking shows in the single: Q = (2F + 1) × 2^40 + 2^11 + 1 with F even and of 24 bits has
// 65 bits, and Q × 2^E = (Q ÷ 5^E) × 10^E when 5^E divides Q. Ties to even keep the 64 bits
// ending in 2^11 (the kept last bit is 0): a double tie, which goes down to the single midpoint
// (2F + 1) × 2^(40+E), which goes down to F × 2^(41+E). Ties away from zero would give F + 1.
TEST(RealConversionDifferentialTest, TiesOfTheProductGoToEven) {
  const std::uint64_t seed = seed_from_environment();
  Generator generator(seed + 5);
  for (int e = 3; e <= 7; ++e) {
    std::uint64_t five_e = 1;
    for (int i = 0; i < e; ++i) five_e *= 5;
    const std::uint64_t two_40 = (std::uint64_t{1} << 40) % five_e;
    std::uint64_t first = 0;  // the smallest even F that makes 5^E divide Q
    for (std::uint64_t f = 1u << 23; first == 0; f += 2) {
      if (((2 * f + 1) % five_e * two_40 + 2049) % five_e == 0) first = f;
    }
    for (int i = 0; i < 20; ++i) {
      // Even solutions recur every 2 × 5^E.
      const std::uint64_t limit = ((std::uint64_t{1} << 24) - 1 - first) / (2 * five_e);
      const std::uint64_t f = first + 2 * five_e * (generator.random_bits_64() % (limit + 1));
      const ExactNatural q = ExactNatural(2 * f + 1).shifted_left(40) + ExactNatural(2049);
      const std::string text = generator.exact_text({q, e}, false);
      SCOPED_TRACE("text «" + text + "»");
      const float expected = std::ldexp(static_cast<float>(f), 41 + e);
      const ModelConversion model = model_convert_real(text);
      const RealConversion actual = convert_real(text);
      EXPECT_EQ(model.error, 0);
      EXPECT_EQ(describe(0, model.bits), describe(0, bits_of(expected)));
      EXPECT_EQ(actual.error, 0);
      EXPECT_EQ(describe(0, bits_of(actual.value)), describe(0, bits_of(expected)));
    }
  }
}

}  // namespace
}  // namespace thermocheck
