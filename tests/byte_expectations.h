#pragma once

#include <gtest/gtest.h>

#include <string_view>

namespace thermocheck::end_to_end {

/// Compares two byte strings; on a mismatch shows both in transcript notation around the first
/// line that differs, so the failure reads as records instead of a run of CP866 escapes.
void expect_same_bytes(std::string_view stream, std::string_view expected, std::string_view actual);

}  // namespace thermocheck::end_to_end
