#include "console/startup.h"

#include "console/fp_environment.h"

namespace thermocheck {

void run_console_program(ConsoleDevice& device, void (*dialogue)(Console&)) {
  Termination termination(device);
  // The program reads no environment, so it makes no copy of it and R6009 cannot arise.
  install_fp_environment(termination);
  // The console's buffers are members of these two objects, so their set-up cannot fail
  // (no F6700).
  const bool terminal_input = device.is_terminal(Stream::input);
  const bool interactive = terminal_input && device.is_terminal(Stream::output);
  ConsoleOutput output(device, termination, interactive);
  ConsoleInput input(device, output, termination, terminal_input);
  termination.register_closing_step(output);
  Console console{output, input, termination};
  dialogue(console);
  termination.stop_program();
}

}  // namespace thermocheck
