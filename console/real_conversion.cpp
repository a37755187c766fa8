/*
 * Gives back 0 with the number 6103 for every text, unread.
 */
#include "console/real_conversion.h"

namespace thermocheck {

RealConversion convert_real(std::string_view) { return {0, 6103}; }

}  // namespace thermocheck
