#include "console/console_session.h"

#include "console/fp_environment.h"

namespace thermocheck {

ConsoleSession::Terminals ConsoleSession::ask_terminals(ConsoleDevice& device) {
  const bool terminal_input = device.is_terminal(Stream::input);
  return {terminal_input ? InputSource::terminal : InputSource::file,
          terminal_input && device.is_terminal(Stream::output)};
}

ConsoleSession::ConsoleSession(ConsoleDevice& device)
    : ConsoleSession(device, ask_terminals(device)) {}

// The console's buffers are members of these objects, so their set-up cannot fail and has no
// report.
ConsoleSession::ConsoleSession(ConsoleDevice& device, Terminals terminals)
    : termination_(device),
      output_(device, termination_, terminals.interactive),
      input_(device, output_, termination_, terminals.input_source) {
  termination_.register_closing_step(output_);
}

void run_console_program(ConsoleDevice& device, void (*dialogue)(ConsoleSession&)) {
  ConsoleSession session(device);
  // The program reads no environment, so it makes no copy of it that could fail. A start-up
  // failure here takes no closing step: nothing has been written.
  install_fp_environment(session.termination());
  dialogue(session);
  session.termination().stop_program();
}

}  // namespace thermocheck
