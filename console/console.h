#pragma once

#include "console/input.h"
#include "console/output.h"
#include "console/termination.h"

namespace thermocheck {

/// The console of one run as the dialogue sees it: records out, numbers in, and the endings.
struct Console {
  ConsoleOutput& output;
  ConsoleInput& input;
  Termination& termination;
};

}  // namespace thermocheck
