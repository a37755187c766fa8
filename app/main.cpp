#include <span>
#include <string>

#include "app/command_line.h"
#include "checker/dialogue.h"
#include "console/console_session.h"
#include "device/platform_console.h"

namespace {

constexpr int kUsageStatus = 2;

/// --help, --version and usage errors: one write of plain ASCII, then the exit, with no
/// dialogue output at all.
[[noreturn]] void answer_without_dialogue(const thermocheck::CommandLine& line) {
  using thermocheck::CommandLine;
  using thermocheck::Stream;
  thermocheck::PlatformConsole console(thermocheck::TextEncoding::cp866);
  thermocheck::ConsoleDevice& device = console.device();
  if (line.action == CommandLine::Action::help) {
    (void)device.write_bytes(Stream::output, thermocheck::usage_text());
    device.exit_now(0);
  }
  if (line.action == CommandLine::Action::version) {
    (void)device.write_bytes(Stream::output, thermocheck::version_text());
    device.exit_now(0);
  }
  (void)device.write_bytes(Stream::error, line.complaint + "\n" + thermocheck::usage_text());
  device.exit_now(kUsageStatus);
}

}  // namespace

int main(int argc, char** argv) {
  const thermocheck::CommandLine line =
      thermocheck::parse_command_line(std::span<const char* const>(argv + 1, argv + argc));
  if (line.action != thermocheck::CommandLine::Action::dialogue) answer_without_dialogue(line);
  thermocheck::PlatformConsole console(line.encoding);
  thermocheck::run_console_program(console.device(), thermocheck::run_dialogue);
}
