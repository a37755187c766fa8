#include "console/input.h"

#include "console/output.h"
#include "console/termination.h"

namespace thermocheck {

ConsoleInput::ConsoleInput(ConsoleDevice& device, ConsoleOutput& output, Termination& termination,
                           bool terminal_input)
    : device_(device), output_(output), termination_(termination), terminal_input_(terminal_input) {}

void ConsoleInput::read_integer(std::int32_t& target) {
  (void)target;
  output_.prepare_console_read();
  termination_.report_io_error(IoOperation::read, 6501);
}

void ConsoleInput::read_real(float& target) {
  (void)target;
  output_.prepare_console_read();
  termination_.report_io_error(IoOperation::read, 6501);
}

}  // namespace thermocheck
