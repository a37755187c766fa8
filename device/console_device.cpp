#include "device/console_device.h"

#include <cstdlib>

namespace thermocheck {

void ConsoleDevice::exit_now(int status) {
  end_process(status);
  // Every platform's exit ends the process; the compiler is told so here, once.
  std::abort();
}

}  // namespace thermocheck
