#pragma once

#include <string_view>

namespace thermocheck::testing {

// How the answer check ends a run whose deviation leaves the single-precision range, for its
// test and for its exact model's test alike.

inline constexpr std::string_view kOverflowReport =
    "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n";
static_assert(kOverflowReport.size() == 64);
inline constexpr int kOverflowStatus = 132;

}  // namespace thermocheck::testing
