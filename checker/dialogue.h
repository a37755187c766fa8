#pragma once

#include "console/console_session.h"

namespace thermocheck {

/// The whole dialogue: the opening screen, then the number prompt for ever. It never returns;
/// the run ends on the number 0, on bad or ended input, or in the answer check.
[[noreturn]] void run_dialogue(ConsoleSession& console);

}  // namespace thermocheck
