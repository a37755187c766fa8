#pragma once

// A slow, obviously exact natural number for tests only: the oracle the tests hold the
// product's big-integer arithmetic, powers of ten, conversions and checks against. It is kept
// in decimal limbs so that it shares no representation with BigUnsigned, which works in binary;
// every bit operation is defined by plain multiplication and division by powers of two.

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace thermocheck::model {

/// A natural number of any size in base 10^9, least significant limb first, without high zero
/// limbs (zero has none).
class ExactNatural {
 public:
  ExactNatural() = default;
  explicit ExactNatural(std::uint64_t value) {
    for (; value != 0; value /= kBase) limbs_.push_back(static_cast<std::uint32_t>(value % kBase));
  }

  static ExactNatural power(std::uint32_t base, int exponent) {
    ExactNatural result(1);
    for (int i = 0; i < exponent; ++i) result.multiply_small(base);
    return result;
  }

  static ExactNatural from_decimal(std::string_view digits) {
    ExactNatural result;
    for (std::size_t end = digits.size(); end > 0;) {
      const std::size_t begin = end > kLimbDigits ? end - kLimbDigits : 0;
      std::uint32_t limb = 0;
      for (std::size_t i = begin; i < end; ++i) {
        if (digits[i] < '0' || digits[i] > '9') throw std::invalid_argument("not a digit");
        limb = limb * 10 + static_cast<std::uint32_t>(digits[i] - '0');
      }
      result.limbs_.push_back(limb);
      end = begin;
    }
    result.trim();
    return result;
  }

  /// Every digit, most significant first; "0" for zero.
  std::string to_decimal() const {
    if (is_zero()) return "0";
    std::string text = std::to_string(limbs_.back());
    for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
      const std::string limb = std::to_string(limbs_[i]);
      text.append(kLimbDigits - limb.size(), '0');
      text += limb;
    }
    return text;
  }

  bool is_zero() const { return limbs_.empty(); }

  /// The value modulo 2^64.
  std::uint64_t low_64() const {
    std::uint64_t value = 0;  // unsigned arithmetic wraps modulo 2^64
    for (std::size_t i = limbs_.size(); i-- > 0;) value = value * kBase + limbs_[i];
    return value;
  }

  /// The number of binary digits: for x >= 2^k, that of x ÷ 2^k plus k.
  int bit_length() const {
    ExactNatural rest = *this;
    int length = 0;
    while (rest.limbs_.size() > 2) {  // at least 10^18 > 2^59
      rest.divide_small(std::uint32_t{1} << kShiftStep);
      length += kShiftStep;
    }
    for (std::uint64_t top = rest.low_64(); top != 0; top >>= 1) ++length;
    return length;
  }

  /// Bit `position` of the binary expansion: the parity of x ÷ 2^position (10^9 is even, so the
  /// lowest limb decides the parity).
  bool bit(int position) const {
    const ExactNatural shifted = shifted_right(position);
    return !shifted.is_zero() && (shifted.limbs_[0] & 1) != 0;
  }

  /// Whether x is not a multiple of 2^position.
  bool any_bit_below(int position) const {
    return *this != shifted_right(position).shifted_left(position);
  }

  /// x × 2^count.
  ExactNatural shifted_left(int count) const {
    ExactNatural result = *this;
    for (; count > 0; count -= kShiftStep) {
      result.multiply_small(std::uint32_t{1} << std::min(count, kShiftStep));
    }
    return result;
  }

  /// x ÷ 2^count, rounded down.
  ExactNatural shifted_right(int count) const {
    ExactNatural result = *this;
    for (; count > 0 && !result.is_zero(); count -= kShiftStep) {
      result.divide_small(std::uint32_t{1} << std::min(count, kShiftStep));
    }
    return result;
  }

  friend bool operator==(const ExactNatural&, const ExactNatural&) = default;
  friend std::strong_ordering operator<=>(const ExactNatural& a, const ExactNatural& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
    }
    return std::strong_ordering::equal;
  }

  friend ExactNatural operator+(const ExactNatural& a, const ExactNatural& b) {
    ExactNatural sum;
    std::uint32_t carry = 0;
    for (std::size_t i = 0; i < std::max(a.limbs_.size(), b.limbs_.size()); ++i) {
      const std::uint32_t column = a.limb(i) + b.limb(i) + carry;  // below 2 × 10^9 + 1
      carry = column >= kBase ? 1 : 0;
      sum.limbs_.push_back(column - carry * kBase);
    }
    if (carry != 0) sum.limbs_.push_back(carry);
    return sum;
  }

  /// a − b; a negative difference is an error of the test that asks for it.
  friend ExactNatural operator-(const ExactNatural& a, const ExactNatural& b) {
    if (a < b) throw std::domain_error("negative difference of natural numbers");
    ExactNatural difference;
    std::uint32_t borrow = 0;
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
      const std::uint32_t taken = b.limb(i) + borrow;
      borrow = a.limbs_[i] < taken ? 1 : 0;
      difference.limbs_.push_back(a.limbs_[i] + borrow * kBase - taken);
    }
    difference.trim();
    return difference;
  }

  friend ExactNatural operator*(const ExactNatural& a, const ExactNatural& b) {
    if (a.is_zero() || b.is_zero()) return {};
    std::vector<std::uint64_t> columns(a.limbs_.size() + b.limbs_.size(), 0);
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
      std::uint64_t carry = 0;
      for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
        // Below 10^18 + 2 × 10^9.
        const std::uint64_t column =
            std::uint64_t{a.limbs_[i]} * b.limbs_[j] + columns[i + j] + carry;
        columns[i + j] = column % kBase;
        carry = column / kBase;
      }
      columns[i + b.limbs_.size()] = carry;
    }
    ExactNatural product;
    for (const std::uint64_t column : columns) {
      product.limbs_.push_back(static_cast<std::uint32_t>(column));
    }
    product.trim();
    return product;
  }

  /// Quotient and remainder of a ÷ b, by schoolbook long division one decimal digit at a time.
  friend std::pair<ExactNatural, ExactNatural> divide(const ExactNatural& a,
                                                      const ExactNatural& b) {
    if (b.is_zero()) throw std::domain_error("division by zero");
    std::string quotient;
    ExactNatural remainder;
    for (const char digit : a.to_decimal()) {
      remainder.multiply_small(10);
      remainder = remainder + ExactNatural(static_cast<std::uint64_t>(digit - '0'));
      char count = '0';
      for (; remainder >= b; ++count) remainder = remainder - b;
      quotient.push_back(count);
    }
    return {from_decimal(quotient), remainder};
  }

  /// For the messages of failed expectations.
  friend void PrintTo(const ExactNatural& x, std::ostream* out) { *out << x.to_decimal(); }

 private:
  static constexpr std::uint32_t kBase = 1'000'000'000;
  static constexpr std::size_t kLimbDigits = 9;
  // 2^31 × 10^9 < 2^64, so one limb times 2^31 plus a carry stays in 64 bits.
  static constexpr int kShiftStep = 31;

  std::uint32_t limb(std::size_t i) const { return i < limbs_.size() ? limbs_[i] : 0; }

  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  void multiply_small(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t column = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(column % kBase);
      carry = column / kBase;
    }
    for (; carry != 0; carry /= kBase) limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
    trim();
  }

  /// Divides in place, rounding down, and returns the remainder.
  std::uint32_t divide_small(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      const std::uint64_t part = remainder * kBase + limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(part / divisor);
      remainder = part % divisor;
    }
    trim();
    return static_cast<std::uint32_t>(remainder);
  }

  std::vector<std::uint32_t> limbs_;
};

}  // namespace thermocheck::model
