#include <span>
#include <string_view>

#include "app/command_line.h"
#include "app/error_text.h"
#include "app/message_writer.h"
#include "checker/dialogue.h"
#include "console/console_session.h"
#include "console/exit_status.h"
#include "device/platform_console.h"

namespace {

using thermocheck::CommandLine;
using thermocheck::MessageWriter;
using thermocheck::Stream;

/// --help and --version: the text on standard output; if it cannot all be written, a GNU-style
/// line on standard error says why and the status is 1, so that a script sees the loss.
[[noreturn]] void answer_on_output(thermocheck::ConsoleDevice& device, std::string_view text) {
  MessageWriter output(device, Stream::output);
  output.add(text);
  const thermocheck::WriteResult written = output.finish();
  if (written.ok()) device.exit_now(thermocheck::kExitNormal);
  MessageWriter complaint(device, Stream::error);
  complaint.add("thermocheck: write error: ");
  complaint.add(thermocheck::ErrorText(written.error()).text());
  complaint.add("\n");
  (void)complaint.finish();
  device.exit_now(thermocheck::kExitIoError);
}

/// --help, --version and usage errors: plain ASCII, one write while it fits, then the exit, with
/// no dialogue output at all.
[[noreturn]] void answer_without_dialogue(const CommandLine& line) {
  thermocheck::PlatformConsole console(thermocheck::TextEncoding::cp866);
  thermocheck::ConsoleDevice& device = console.device();
  if (line.action == CommandLine::Action::help) answer_on_output(device, thermocheck::usage_text());
  if (line.action == CommandLine::Action::version) {
    answer_on_output(device, thermocheck::version_text());
  }
  // A usage error ends with status 2 whether or not its message could be written.
  MessageWriter errors(device, Stream::error);
  for (const std::string_view piece : line.complaint.pieces()) errors.add(piece);
  errors.add("\n");
  errors.add(thermocheck::usage_text());
  (void)errors.finish();
  device.exit_now(thermocheck::kExitUsage);
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line =
      thermocheck::parse_command_line(std::span<const char* const>(argv + 1, argv + argc));
  if (line.action != CommandLine::Action::dialogue) answer_without_dialogue(line);
  thermocheck::PlatformConsole console(line.encoding);
  thermocheck::run_console_program(console.device(), thermocheck::run_dialogue);
}
