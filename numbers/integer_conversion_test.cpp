/*
 * Checks convert_integer against tables of text, expected value and expected error, and against
 * texts generated for each radix from 2 to 36. The table tests hand their rows to one helper,
 * which looks at the value only when the text should be accepted. The generated test spells 32-bit
 * patterns itself and reads them back, plain and with a minus sign.
 */
#include "numbers/integer_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace thermocheck {
namespace {

struct IntegerCase {
  std::string_view text;
  std::int32_t value;
  // 0 for an accepted text, 6100 for overflow, 6101 for a character that is no digit of the radix,
  // 6302 for a second radix mark, 6303 for an illegal radix.
  int error;
};

void expect_conversion(const IntegerCase& row) {
  SCOPED_TRACE(std::string(row.text));
  const IntegerConversion result = convert_integer(row.text);
  EXPECT_EQ(result.error, row.error);
  if (row.error == 0) {
    EXPECT_EQ(result.value, row.value);
  }
}

TEST(IntegerConversionTest, DecimalTexts) {
  constexpr IntegerCase kCases[] = {
      {"15", 15, 0},
      {"+15", 15, 0},
      {"015", 15, 0},
      {"-15", -15, 0},
      {"0", 0, 0},
      {"-0", 0, 0},
      {"2147483647", 2147483647, 0},
      {"-2147483647", -2147483647, 0},
      {"0000000000002147483647", 2147483647, 0},
      // No digits at all is 0, not an error.
      {"", 0, 0},
      {"-", 0, 0},
      {"+", 0, 0},
  };
  for (const IntegerCase& row : kCases) expect_conversion(row);
}

TEST(IntegerConversionTest, RadixTexts) {
  // A prefix worth 0, whether missing, 0 or 00, selects radix 16. The prefix itself is read as
  // decimal, so 010# means radix 10.
  constexpr IntegerCase kCases[] = {
      {"16#F", 15, 0},
      {"16#f", 15, 0},
      {"#FF", 255, 0},
      {"0#ff", 255, 0},
      {"00#10", 16, 0},
      {"16#", 0, 0},
      {"-#", 0, 0},
      {"2#1011", 11, 0},
      {"36#Zz", 35 * 36 + 35, 0},
      {"8#777", 511, 0},
      {"010#99", 99, 0},
      {"16#7FFFFFFF", 2147483647, 0},
      // Outside decimal every one of the 32 bits counts, and a minus sign negates them.
      {"16#FFFFFFFF", -1, 0},
      {"16#80000000", INT32_MIN, 0},
      {"-16#80000000", INT32_MIN, 0},
      {"-16#FFFFFFFF", 1, 0},
      {"2#11111111111111111111111111111111", -1, 0},
      {"36#1Z141Z3", -1, 0},  // 4294967295 in radix 36
      {"-16#1", -1, 0},
  };
  for (const IntegerCase& row : kCases) expect_conversion(row);
}

TEST(IntegerConversionTest, Errors) {
  // The magnitude is compared with 2147483647 before the sign is applied, which is why -2147483648
  // overflows. 36#1Z141Z4 is 2^32, one past the largest pattern.
  constexpr IntegerCase kCases[] = {
      {"1.5", 0, 6101},
      {"1e3", 0, 6101},
      {"12a", 0, 6101},
      {"5-", 0, 6101},
      {"+-5", 0, 6101},
      {"--5", 0, 6101},
      {" 5", 0, 6101},
      {".", 0, 6101},
      {"8#8", 0, 6101},
      {"2#102", 0, 6101},
      {"16#G", 0, 6101},
      {"16#-5", 0, 6101},
      {"10#A", 0, 6101},
      {"5\xA5", 0, 6101},  // a CP866 letter is no digit
      {"16#\xA5", 0, 6101},
      {"2147483648", 0, 6100},
      {"-2147483648", 0, 6100},
      {"99999999999999999999999", 0, 6100},
      {"10#2147483648", 0, 6100},
      {"16#100000000", 0, 6100},
      {"2#100000000000000000000000000000000", 0, 6100},
      {"36#1Z141Z4", 0, 6100},
      {"1#5", 0, 6303},
      {"37#1", 0, 6303},
      {"1#", 0, 6303},
      {"99999999999#1", 0, 6303},
      {"16#1#2", 0, 6302},
      {"##", 0, 6302},
  };
  for (const IntegerCase& row : kCases) expect_conversion(row);
}

// The first fault from the left decides where a text holds several.
TEST(IntegerConversionTest, FirstFaultDecides) {
  // In 16#100000000G the ninth digit already passes 32 bits, so G is not read; in 1## the radix is
  // judged at the first mark, before the second.
  constexpr IntegerCase kCases[] = {
      {"2147483648x", 0, 6100},  // the digits overflow before the letter is reached
      {"99999999999.5", 0, 6100}, {"16#100000000G", 0, 6100}, {"16#1000000000#", 0, 6100},
      {"16#G#", 0, 6101},         {"16#1#G", 0, 6302},        {"x#5", 0, 6101},
      {"37#G#", 0, 6303},         {"1##", 0, 6303},
  };
  for (const IntegerCase& row : kCases) expect_conversion(row);
}

/// `bits` spelled in `radix` with upper-case letters, most significant digit first.
std::string spell(std::uint32_t bits, unsigned radix) {
  std::string digits;
  // The body runs once even for 0, which has to be spelled as one digit and not as an empty text.
  do {
    const unsigned digit = bits % radix;
    // Remainders come out lowest digit first, so each goes to the front: 36 in radix 36 gives 0,
    // then 1, and reads 10.
    digits.insert(digits.begin(), static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10));
    bits /= radix;
  } while (bits != 0);
  return digits;
}

// Every 32-bit pattern spelled in any radix reads back as that pattern.
TEST(IntegerConversionTest, SpelledPatternsReadBack) {
  constexpr std::uint32_t kPatterns[] = {0,          1,          35,         36,
                                         255,        65535,      0x7FFFFFFF, 0x80000000,
                                         0x80000001, 0xDEADBEEF, 0xFFFFFFFE, 0xFFFFFFFF};
  for (unsigned radix = 2; radix <= 36; ++radix) {
    for (const std::uint32_t bits : kPatterns) {
      const std::string text = std::to_string(radix) + "#" + spell(bits, radix);
      SCOPED_TRACE(text);
      const IntegerConversion result = convert_integer(text);
      // 10# keeps the signed decimal limit, so patterns with the top bit set overflow there.
      if (radix == 10 && bits > 0x7FFFFFFF) {
        EXPECT_EQ(result.error, 6100);
        continue;
      }
      ASSERT_EQ(result.error, 0);
      EXPECT_EQ(static_cast<std::uint32_t>(result.value), bits);
      // Unsigned subtraction wraps where negating INT32_MIN would overflow: 0xFFFFFFFF becomes 1
      // and 0x80000000 stays itself.
      EXPECT_EQ(convert_integer("-" + text).value, static_cast<std::int32_t>(0U - bits));
    }
  }
}

}  // namespace
}  // namespace thermocheck
