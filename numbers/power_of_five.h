#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "numbers/big_unsigned.h"

namespace thermocheck {

/// 5^0 to 5^13: the powers of five that are one 32-bit factor of a BigUnsigned product.
inline constexpr std::array<std::uint32_t, 14> kPowersOfFive = [] {
  std::array<std::uint32_t, 14> powers{1};
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 5;
  return powers;
}();
// 5^13 = 1220703125 is the largest power of five below 2^32.
static_assert(kPowersOfFive.back() == 1220703125 &&
              std::uint64_t{kPowersOfFive.back()} * 5 > std::numeric_limits<std::uint32_t>::max());

/// value ×= 5^n, thirteen fives a multiplication.
template <int kLimbs>
constexpr void multiply_by_power_of_five(BigUnsigned<kLimbs>& value, int n) {
  constexpr int kLargest = static_cast<int>(kPowersOfFive.size()) - 1;
  for (; n > 0; n -= kLargest) {
    value.multiply(kPowersOfFive[static_cast<std::size_t>(std::min(n, kLargest))]);
  }
}

}  // namespace thermocheck
