#include "numbers/number_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string_view>

namespace thermocheck {
namespace {

struct WorkedValue {
  float value;
  std::string_view text;
};

// The book's stored values and the edges of the two forms.
constexpr std::array kWorkedValues = {
    WorkedValue{131.4F, "131.400000"},
    WorkedValue{0.0F, "0.000000E+00"},
    WorkedValue{-0.0F, "0.000000E+00"},
    WorkedValue{40.0F, "40.000000"},
    WorkedValue{13.07F, "13.070000"},
    WorkedValue{5751.0F, "5751.000000"},
    WorkedValue{-125.3F, "-125.300000"},
    WorkedValue{0.4F, "4.000000E-01"},
    WorkedValue{0.468F, "4.680000E-01"},
    WorkedValue{29510000.0F, "2.951000E+07"},
    WorkedValue{1.0F, "1.000000"},
    WorkedValue{9999999.0F, "9999999.000000"},
    WorkedValue{-9999999.0F, "-9999999.000000"},
    WorkedValue{10000000.0F, "1.000000E+07"},
    WorkedValue{1234567.5F, "1234568.000000"},
    WorkedValue{-1234567.5F, "-1234568.000000"},
    WorkedValue{0x1.fffffep-1F, "9.999999E-01"},
    WorkedValue{0.25F, "2.500000E-01"},
    WorkedValue{-1550.0F, "-1550.000000"},
    // The ends of the single-precision range take two exponent digits.
    WorkedValue{0x1.fffffep+127F, "3.402823E+38"},
    WorkedValue{-0x1.fffffep+127F, "-3.402823E+38"},
    WorkedValue{0x1p-126F, "1.175494E-38"},
    WorkedValue{0x1p-149F, "1.401298E-45"},
    // 0.001019999966956675...: the form on the rules screen.
    WorkedValue{0.00102F, "1.020000E-03"},
    WorkedValue{3.1415927F, "3.141593"},
    WorkedValue{1e-5F, "1.000000E-05"},
};

TEST(FormatSingle, WorkedValues) {
  for (const WorkedValue& worked : kWorkedValues) {
    SCOPED_TRACE(worked.text);
    EXPECT_EQ(format_single(worked.value).view(), worked.text);
  }
}

TEST(FormatSingle, TieAtTheEighthDigitRoundsAwayFromZero) {
  // 8388607.5 is a float whose eighth digit is a 5 with nothing after it; 8 + 2^-21 is
  // 8.00000047683..., below the tie.
  EXPECT_EQ(format_single(8388607.5F).view(), "8388608.000000");
  EXPECT_EQ(format_single(-8388607.5F).view(), "-8388608.000000");
  EXPECT_EQ(format_single(8.0F + 0x1p-21F).view(), "8.000000");
}

TEST(FormatSingle, LengthsStayWithinTheField) {
  for (const float value : {-9999999.0F, -0x1.fffffep+127F, -0x1p-149F, -1.0F, 9.0F}) {
    const std::size_t length = format_single(value).view().size();
    EXPECT_GE(length, 8U);
    EXPECT_LE(length, 15U);
  }
}

TEST(FormatSingle, InfinityAndNanHaveTextsThatFitTheField) {
  EXPECT_EQ(format_single(INFINITY).view(), "Infinity");
  EXPECT_EQ(format_single(-INFINITY).view(), "-Infinity");
  EXPECT_EQ(format_single(NAN).view(), "NaN");
}

}  // namespace
}  // namespace thermocheck
