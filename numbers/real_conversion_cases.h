#pragma once

// The texts whose conversion was worked out by hand, one table for the conversion's tests and
// for the model it is held against, so that neither can pass by agreeing with the other.

#include <cfloat>
#include <string>
#include <vector>

namespace thermocheck::testing {

/// A text and what it converts to: a value when `error` is 0, else that run-time error.
struct WorkedText {
  std::string text;
  float value;
  int error;
};

// 8761733 × 2^-33 = 0.001019999966956675052642822265625, the float nearest to 0.00102.
inline constexpr float kRulesScreenValue = 0x1.0b630ap-10F;
static_assert(kRulesScreenValue == 8761733.0F / 8589934592.0F);

inline std::vector<WorkedText> worked_texts() {
  const std::string hundred = "1." + std::string(98, '0');  // 1.000…, exactly 100 characters
  return {
      // Both forms on the rules screen, and the same number in every notation.
      {"0.00102", kRulesScreenValue, 0},
      {".00102", kRulesScreenValue, 0},
      {"1.02e-3", kRulesScreenValue, 0},
      {"1.02E-3", kRulesScreenValue, 0},
      {"1.02d-3", kRulesScreenValue, 0},
      {"1.02D-3", kRulesScreenValue, 0},
      {"1.02-3", kRulesScreenValue, 0},
      {"102e-5", kRulesScreenValue, 0},
      {"1020", 1020.0F, 0},
      {"+1020", 1020.0F, 0},
      {"-1020", -1020.0F, 0},
      {"1020.", 1020.0F, 0},
      {"0001020.000", 1020.0F, 0},
      {".102e4", 1020.0F, 0},
      {"1.02+3", 1020.0F, 0},
      {"1.02e+3", 1020.0F, 0},
      {"1.02E3", 1020.0F, 0},
      {"1.02d+3", 1020.0F, 0},
      {"1.02D3", 1020.0F, 0},
      {"-1.02e3", -1020.0F, 0},
      {"-1.02e+3", -1020.0F, 0},
      {"102000-2", 1020.0F, 0},
      {"1020e0", 1020.0F, 0},
      {"1020-0", 1020.0F, 0},
      {"1020e-000", 1020.0F, 0},
      {"3.36", 3.36F, 0},
      {"-3.36", -3.36F, 0},
      {"10.2", 10.2F, 0},
      {"1", 1.0F, 0},
      {".5", 0.5F, 0},
      {"-.5e1", -5.0F, 0},
      {"1e10", 1e10F, 0},
      {"1e-10", 1e-10F, 0},
      // No non-zero digit in the mantissa: +0.0 whatever the sign and exponent.
      {"0", 0.0F, 0},
      {"-0", 0.0F, 0},
      {"+0", 0.0F, 0},
      {".", 0.0F, 0},
      {"-", 0.0F, 0},
      {"+", 0.0F, 0},
      {"E5", 0.0F, 0},
      {"-e5", 0.0F, 0},
      {"-0.000", 0.0F, 0},
      {"0e99999", 0.0F, 0},
      {"-.0d-99999", 0.0F, 0},
      {"00.00+7", 0.0F, 0},
      {"-0.000e999999", 0.0F, 0},
      // A second point before any digit.
      {"..5", 0.0F, 6102},
      {"-..5", 0.0F, 6102},
      {"..", 0.0F, 6102},
      {"-..", 0.0F, 6102},
      // A second point after a digit, an exponent without digits, characters left over.
      {"1..5", 0.0F, 6103},
      {"0..5", 0.0F, 6103},
      {"1.5.", 0.0F, 6103},
      {"1.5e", 0.0F, 6103},
      {"1.5e+", 0.0F, 6103},
      {"1.5-", 0.0F, 6103},
      {"1.5x", 0.0F, 6103},
      {"e", 0.0F, 6103},
      {"1e5.", 0.0F, 6103},
      {"1.5e3.", 0.0F, 6103},
      {"1.5e3e", 0.0F, 6103},
      {"1e+-5", 0.0F, 6103},
      {"1ee5", 0.0F, 6103},
      {"1 5", 0.0F, 6103},
      {"1.5 ", 0.0F, 6103},
      {"1.02\xA5-3", 0.0F, 6103},        // CP866 Cyrillic е, not the letter e
      {"3.36\xAA\x84\xA6", 0.0F, 6103},  // a unit written onto the number
      {std::string("1\0", 2), 0.0F, 6103},
      // At most one hundred characters.
      {hundred, 1.0F, 0},
      {hundred + "0", 0.0F, 6103},
      {std::string(260, '1'), 0.0F, 6103},
      // The single-precision limit L: 0x1.fffffe0000001p+127 itself is accepted; a double unit
      // (2^75 = 3.8e22) above it is not. The digits after the 18th are dropped, and the nearest
      // double decides: L + 1.24e22 still rounds to L, L + 2.24e22 does not.
      {"3.4028234e38", FLT_MAX, 0},
      {"-3.4028234e38", -FLT_MAX, 0},
      {"340282346638528859811704183484516925440", FLT_MAX, 0},
      {"340282346638528897590636046441678635008", FLT_MAX, 0},
      {"3.402823466385289e38", FLT_MAX, 0},
      {"340282346638528910e21", FLT_MAX, 0},
      {"340282346638528920e21", 0.0F, 6104},
      {"3.4028234663852893e38", 0.0F, 6104},
      {"3.4028236e38", 0.0F, 6104},
      {"-3.4028236e38", 0.0F, 6104},
      {"1e38", 0x1.2ced32p+126F, 0},
      {"1e39", 0.0F, 6104},
      {"-1e39", 0.0F, 6104},
      {"999999999999999999999999999999999999999", 0.0F, 6104},
      {"1.7976931348623159e308", 0.0F, 6104},  // beyond the double range as well
      {"1e400", 0.0F, 6104},
      {"1e99999", 0.0F, 6104},
      {"-1e99999", 0.0F, 6104},
      {"1e99999999999999999999999999999999", 0.0F, 6104},
      {".00000000000000000000000000000000000000000000000001e16383", 0.0F, 6104},
      // The subnormal nearest to 10^-40 (71362 × 2^-149), the smallest one, and the two sides of
      // half of it (2^-150 = 7.00649…e-46); below that, zero of the text's sign.
      {"1e-40", 0x1.16c2p-133F, 0},
      {"1.4e-45", 0x1p-149F, 0},
      {"-1.4e-45", -0x1p-149F, 0},
      {"7.1e-46", 0x1p-149F, 0},
      {"-7.1e-46", -0x1p-149F, 0},
      {"7e-46", 0.0F, 0},
      {"1e-50", 0.0F, 0},
      {"-1e-50", -0.0F, 0},
      {"1e-99999", 0.0F, 0},
      {"-1e-99999", -0.0F, 0},
      {"1e-400", 0.0F, 0},
      // 2^24 + 1 is halfway between two singles: ties to even. 1e-9 more is lost in the
      // rounding to double (a unit there is 2^-28), 1e-8 more is not.
      {"16777217", 16777216.0F, 0},
      {"16777219", 16777220.0F, 0},
      {"16777217.000000001", 16777216.0F, 0},
      {"16777217.00000001", 16777218.0F, 0},
      // Digits after the eighteenth are dropped, not rounded. 1 + 2^-24 is the midpoint between
      // the floats 1 and 1 + 2^-23, and 1 + 2^-24 + 2^-53 = 1.000000059604644886412927... the
      // double midpoint just above it: below it the double is the float midpoint itself, which
      // goes to the even float 1. Above it only by the 19th digit and later, a correctly
      // rounded conversion, or one that rounded at the 18th digit, would give 1 + 2^-23.
      {"1.00000005960464488", 1.0F, 0},
      {"1.00000005960464489", 0x1.000002p0F, 0},
      {"1.000000059604644887", 1.0F, 0},
      {"1.0000000596046448899999", 1.0F, 0},
      {"100000005960464488999e-20", 1.0F, 0},
      {"0.0000100000005960464488999e5", 1.0F, 0},
      {"0.1000000000000000009", 0.1F, 0},
      {"1000000000000000000009e-21", 1.0F, 0},
      // Dropped digits before the point still count for the magnitude: 1.23456789012345678e24
      // as a float is 0x1.056e1p+80 (0x6782B708); leading zeros after the point are not
      // significant digits.
      {"1.23456789012345678e24", 0x1.056e1p+80F, 0},
      {"1234567890123456789012345", 0x1.056e1p+80F, 0},
      {"1234567890123456789012345.678", 0x1.056e1p+80F, 0},
      {"12345678901234567890.12345e5", 0x1.056e1p+80F, 0},
      {"100000000000000000000000000000000000000", 0x1.2ced32p+126F, 0},
      {"0.0000000000000000000012345678901234567890123", 0x1.75201p-70F, 0},
      {"1.23456789012345678e-21", 0x1.75201p-70F, 0},
  };
}

}  // namespace thermocheck::testing
