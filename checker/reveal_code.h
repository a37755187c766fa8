#pragma once

#include <cstdint>

#include "checker/answer_key.h"

#ifndef THERMOCHECK_REVEAL_CODE
#error "THERMOCHECK_REVEAL_CODE, the access code of the answer display, is set by the build"
#endif

namespace thermocheck {

/// Typed at the number prompt in place of a problem number, opens the hidden answer display.
/// It is a build setting (the CMake cache variable THERMOCHECK_REVEAL_CODE), so that an
/// instructor can choose it and a student cannot change it at run time.
inline constexpr std::int32_t reveal_code = THERMOCHECK_REVEAL_CODE;
static_assert(reveal_code > kProblemCount, "the access code is never a problem number");

}  // namespace thermocheck
