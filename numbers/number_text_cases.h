#pragma once

// Values whose text was worked out by hand, one table for format_single's tests and for the
// model it is held against, so that neither can pass by agreeing with the other.

#include <array>
#include <string_view>

namespace thermocheck::testing {

struct WorkedValue {
  float value;
  std::string_view text;
};

// The book's stored values, the edges of the two forms and of the single range.
inline constexpr std::array kWorkedValues = {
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
    // Ties at the eighth digit, where round-half-even would print ...566 and ...812.
    WorkedValue{12345665.0F, "1.234567E+07"},
    WorkedValue{0.00048828125F, "4.882813E-04"},
    // A carry through all seven digits into the next power of ten.
    WorkedValue{9.9999997e-5F, "1.000000E-04"},
    // The ends of the single-precision range take two exponent digits.
    WorkedValue{0x1.fffffep+127F, "3.402823E+38"},
    WorkedValue{-0x1.fffffep+127F, "-3.402823E+38"},
    WorkedValue{0x1p-126F, "1.175494E-38"},
    WorkedValue{-0x1p-126F, "-1.175494E-38"},
    WorkedValue{0x1p-149F, "1.401298E-45"},
    // 0.001019999966956675...: the form on the rules screen.
    WorkedValue{0.00102F, "1.020000E-03"},
    WorkedValue{3.1415927F, "3.141593"},
    WorkedValue{1e-5F, "1.000000E-05"},
};

}  // namespace thermocheck::testing
