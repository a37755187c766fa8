#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace thermocheck {

/// A natural number below 2^(32 × kLimbs) in fixed storage: no heap, every operation
/// constexpr. The powers of ten are worked with it while compiling, the digits of a number's
/// text while running. Overflowing the storage is an out-of-bounds write, which a constant
/// evaluation rejects; a use at run time carries the derivation of its size.
template <int kLimbs>
class BigUnsigned {
 public:
  constexpr BigUnsigned() = default;
  constexpr explicit BigUnsigned(std::uint32_t value) {
    limbs_[0] = value;
    size_ = value == 0 ? 0 : 1;
  }

  static constexpr BigUnsigned power_of_two(unsigned exponent) {
    BigUnsigned result;
    result.size_ = static_cast<int>(exponent / 32) + 1;
    result.limb(result.size_ - 1) = std::uint32_t{1} << (exponent % 32);
    return result;
  }

  /// *this ×= factor.
  constexpr void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t product = std::uint64_t{limb(i)} * factor + carry;
      limb(i) = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limb(size_++) = static_cast<std::uint32_t>(carry);
    trim();
  }

  /// *this /= divisor, rounding down, for divisor > 0; returns the remainder.
  constexpr std::uint32_t divide(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (int i = size_ - 1; i >= 0; --i) {
      const std::uint64_t dividend = (remainder << 32) | limb(i);
      limb(i) = static_cast<std::uint32_t>(dividend / divisor);
      remainder = dividend % divisor;
    }
    trim();
    return static_cast<std::uint32_t>(remainder);
  }

  constexpr bool is_zero() const { return size_ == 0; }

  /// *this ×= 2.
  constexpr void double_in_place() {
    std::uint32_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      const std::uint32_t old = limb(i);
      limb(i) = (old << 1) | carry;
      carry = old >> 31;
    }
    if (carry != 0) limb(size_++) = carry;
  }

  /// *this -= other, for other <= *this.
  constexpr void subtract(const BigUnsigned& other) {
    std::uint64_t borrow = 0;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t taken = std::uint64_t{other.limb_or_zero(i)} + borrow;
      const std::uint64_t had = limb(i);
      limb(i) = static_cast<std::uint32_t>(had - taken);
      borrow = had < taken ? 1 : 0;
    }
    trim();
  }

  constexpr int bit_length() const {
    if (size_ == 0) return 0;
    int length = (size_ - 1) * 32;
    for (std::uint32_t top = limb_or_zero(size_ - 1); top != 0; top >>= 1) ++length;
    return length;
  }

  constexpr bool bit(int index) const {
    return index >= 0 && ((limb_or_zero(index / 32) >> (index % 32)) & 1) != 0;
  }

  constexpr bool any_bit_below(int index) const {
    for (int i = 0; i < index; ++i) {
      if (bit(i)) return true;
    }
    return false;
  }

  /// The 64 bits from bit `lowest` upwards, as one number; bits below bit 0 read as zero.
  constexpr std::uint64_t bits_from(int lowest) const {
    std::uint64_t value = 0;
    for (int i = lowest + 63; i >= lowest; --i) value = (value << 1) | (bit(i) ? 1 : 0);
    return value;
  }

  /// Negative, zero or positive as a < b, a == b or a > b.
  friend constexpr int compare(const BigUnsigned& a, const BigUnsigned& b) {
    if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
    for (int i = a.size_ - 1; i >= 0; --i) {
      const std::uint32_t x = a.limb_or_zero(i);
      const std::uint32_t y = b.limb_or_zero(i);
      if (x != y) return x < y ? -1 : 1;
    }
    return 0;
  }

 private:
  constexpr std::uint32_t& limb(int index) { return limbs_[static_cast<std::size_t>(index)]; }
  constexpr std::uint32_t limb_or_zero(int index) const {
    return index < size_ ? limbs_[static_cast<std::size_t>(index)] : 0;
  }
  constexpr void trim() {
    while (size_ > 0 && limbs_[static_cast<std::size_t>(size_ - 1)] == 0) --size_;
  }

  std::array<std::uint32_t, static_cast<std::size_t>(kLimbs)> limbs_{};  // least significant first
  int size_ = 0;  // limbs in use; the top one is not zero
};

}  // namespace thermocheck
