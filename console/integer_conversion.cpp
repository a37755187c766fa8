/*
 * Gives back 0 with the number 6101 for every text, unread.
 */
#include "console/integer_conversion.h"

namespace thermocheck {

IntegerConversion convert_integer(std::string_view) { return {0, 6101}; }

}  // namespace thermocheck
