#include "numbers/extended_float.h"

#include <cfloat>

namespace thermocheck {

// The limits the real conversion relies on, proved by the compiler in every build.

// The single range limit is FLT_MAX plus one unit of double precision, the decimal number of
// its documentation.
static_assert(kLargestDoubleReadAsSingle == 340282346638528897590636046441678635008.0);
static_assert(kLargestDoubleReadAsSingle > FLT_MAX &&
              !exceeds_single_range(kLargestDoubleReadAsSingle));

}  // namespace thermocheck
