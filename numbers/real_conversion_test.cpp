#include "numbers/real_conversion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <string>
#include <string_view>

namespace thermocheck {
namespace {

// 8761733 × 2^-33 = 0.001019999966956675052642822265625, the float nearest to 0.00102.
constexpr float kWorkedExample = 0x1.0b630ap-10f;
static_assert(kWorkedExample == 8761733.0f / 8589934592.0f);

struct ValueCase {
  std::string_view text;
  float expected;
};

struct ErrorCase {
  std::string_view text;
  int error;
};

void expect_value(std::string_view text, float expected) {
  SCOPED_TRACE(std::string(text));
  const RealConversion result = convert_real(text);
  EXPECT_EQ(result.error, 0);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(result.value), std::bit_cast<std::uint32_t>(expected))
      << std::hexfloat << result.value << " instead of " << expected;
}

void expect_error(std::string_view text, int error) {
  SCOPED_TRACE(std::string(text));
  EXPECT_EQ(convert_real(text).error, error);
}

TEST(ConvertReal, WorkedExampleGivesOneNumberInEveryForm) {
  for (std::string_view text :
       {"0.00102", ".00102", "1.02e-3", "1.02E-3", "1.02d-3", "1.02D-3", "1.02-3", "102e-5"}) {
    expect_value(text, kWorkedExample);
  }
}

TEST(ConvertReal, ReadsEveryNotation) {
  const ValueCase cases[] = {
      {"1020", 1020.0f},
      {"+1020", 1020.0f},
      {"-1020", -1020.0f},
      {"1020.", 1020.0f},
      {"0001020.000", 1020.0f},
      {".102e4", 1020.0f},
      {"1.02+3", 1020.0f},
      {"1.02e+3", 1020.0f},
      {"1.02E3", 1020.0f},
      {"1.02d+3", 1020.0f},
      {"1.02D3", 1020.0f},
      {"-1.02e3", -1020.0f},
      {"102000-2", 1020.0f},
      {"1020e0", 1020.0f},
      {"1020-0", 1020.0f},
      {"1020e-000", 1020.0f},
      {"3.36", 3.36f},
      {"-3.36", -3.36f},
      {"10.2", 10.2f},
      {"1", 1.0f},
      {".5", 0.5f},
      {"-.5e1", -5.0f},
      {"1e10", 1e10f},
      {"1e-10", 1e-10f},
  };
  for (const ValueCase& c : cases) expect_value(c.text, c.expected);
}

TEST(ConvertReal, MantissaWithoutNonZeroDigitIsPositiveZero) {
  for (std::string_view text : {"0", "-0", "+0", ".", "-", "+", "E5", "-e5", "-0.000", "0e99999",
                                "-.0d-99999", "00.00+7"}) {
    expect_value(text, 0.0f);
  }
}

TEST(ConvertReal, RejectsMalformedTexts) {
  const ErrorCase cases[] = {
      // A second point before any digit.
      {"..5", 6102},
      {"-..5", 6102},
      {"..", 6102},
      // A second point after a digit, an exponent without digits, characters left over.
      {"1..5", 6103},
      {"0..5", 6103},
      {"1.5.", 6103},
      {"1.5e", 6103},
      {"1.5e+", 6103},
      {"1.5-", 6103},
      {"1.5x", 6103},
      {"e", 6103},
      {"1e5.", 6103},
      {"1e+-5", 6103},
      {"1ee5", 6103},
      {"1 5", 6103},
      {"1.02\xA5-3", 6103},        // CP866 Cyrillic е, not the letter e
      {"3.36\xAA\x84\xA6", 6103},  // a unit written onto the number
      {std::string_view("1\0", 2), 6103},
  };
  for (const ErrorCase& c : cases) expect_error(c.text, c.error);
}

TEST(ConvertReal, AcceptsAtMostOneHundredCharacters) {
  const std::string one_hundred = "1." + std::string(98, '0');
  expect_value(one_hundred, 1.0f);
  expect_error(one_hundred + "0", 6103);
  expect_error(std::string(260, '1'), 6103);
}

TEST(ConvertReal, KeepsTheSingleRange) {
  const ValueCase values[] = {
      {"3.4028234e38", FLT_MAX},
      {"-3.4028234e38", -FLT_MAX},
      {"340282346638528859811704183484516925440", FLT_MAX},
      // Just below FLT_MAX plus one double unit, 340282346638528897590636046441678635008.
      {"3.402823466385289e38", FLT_MAX},
      {"1e38", 0x1.2ced32p+126f},
      // 71362 × 2^-149, the subnormal float nearest to 10^-40.
      {"1e-40", 0x1.16c2p-133f},
      {"1.4e-45", 0x1p-149f},
      {"-1.4e-45", -0x1p-149f},
      {"1e-50", 0.0f},
      {"-1e-50", -0.0f},
      {"1e-99999", 0.0f},
      {"-1e-99999", -0.0f},
      {"1e-400", 0.0f},
  };
  for (const ValueCase& c : values) expect_value(c.text, c.expected);
  static_assert(0x1.16c2p-133f == 71362.0f * 0x1p-149f);

  const ErrorCase errors[] = {
      {"3.4028236e38", 6104},
      {"-3.4028236e38", 6104},
      {"1e39", 6104},
      {"-1e39", 6104},
      {"3.4028234663852893e38", 6104},  // the double above FLT_MAX plus one double unit
      {"999999999999999999999999999999999999999", 6104},
      {"1.7976931348623159e308", 6104},  // beyond the double range as well
      {"1e400", 6104},
      {"1e99999", 6104},
      {"-1e99999", 6104},
      {"1e99999999999999999999999999999999", 6104},
      {".00000000000000000000000000000000000000000000000001e16383", 6104},
  };
  for (const ErrorCase& c : errors) expect_error(c.text, c.error);
}

// 1 + 2^-24 is the midpoint between the floats 1 and 1 + 2^-23, and 1 + 2^-24 + 2^-53 =
// 1.000000059604644886412927... the double midpoint just above it: below it the double is the
// float midpoint itself, which goes to the even float 1.
TEST(ConvertReal, DropsDigitsAfterTheEighteenthWithoutRounding) {
  const ValueCase cases[] = {
      {"1.00000005960464488", 1.0f},
      {"1.00000005960464489", 0x1.000002p0f},
      // Above the double midpoint only by the 19th digit and later: a correctly rounded
      // conversion, or one that rounded at the 18th digit, would give 1 + 2^-23.
      {"1.000000059604644887", 1.0f},
      {"1.0000000596046448899999", 1.0f},
      {"100000005960464488999e-20", 1.0f},
      {"0.0000100000005960464488999e5", 1.0f},
  };
  for (const ValueCase& c : cases) expect_value(c.text, c.expected);
}

TEST(ConvertReal, DroppedDigitsBeforeThePointStillCountForTheMagnitude) {
  // 1.23456789012345678e24 as a float is 0x1.056e1p+80.
  const ValueCase cases[] = {
      {"1.23456789012345678e24", 0x1.056e1p+80f},
      {"1234567890123456789012345", 0x1.056e1p+80f},
      {"1234567890123456789012345.678", 0x1.056e1p+80f},
      {"12345678901234567890.12345e5", 0x1.056e1p+80f},
      {"100000000000000000000000000000000000000", 0x1.2ced32p+126f},
      // Leading zeros after the point are not significant digits.
      {"0.0000000000000000000012345678901234567890123", 0x1.75201p-70f},
      {"1.23456789012345678e-21", 0x1.75201p-70f},
  };
  for (const ValueCase& c : cases) expect_value(c.text, c.expected);
  static_assert(std::bit_cast<std::uint32_t>(0x1.056e1p+80f) == 0x6782B708);
  static_assert(std::bit_cast<std::uint32_t>(0x1.2ced32p+126f) == 0x7E967699);
  static_assert(std::bit_cast<std::uint32_t>(0x1.75201p-70f) == 0x1CBA9008);
}

}  // namespace
}  // namespace thermocheck
