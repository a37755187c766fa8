#pragma once

#include "console/console.h"
#include "console/device.h"

namespace thermocheck {

/// Start-up, then the dialogue: the floating-point environment, the console with its terminal
/// test made once, the closing step registered, and `dialogue` run on that console. The run
/// ends inside the dialogue; should it ever return, the normal stop ends it.
[[noreturn]] void run_console_program(ConsoleDevice& device, void (*dialogue)(Console&));

}  // namespace thermocheck
