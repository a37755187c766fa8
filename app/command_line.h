#pragma once

#include <span>
#include <string>

#include "device/platform_console.h"

namespace thermocheck {

/// What the command line asks for.
struct CommandLine {
  enum class Action {
    dialogue,     ///< run the dialogue
    help,         ///< print the usage on standard output
    version,      ///< print the version on standard output
    usage_error,  ///< name the bad argument and print the usage on standard error
  };
  Action action = Action::dialogue;
  TextEncoding encoding = TextEncoding::cp866;
  /// For a usage error, the line that names the argument, without its line end.
  std::string complaint;
};

/// Reads the arguments after the program name, GNU style: long options may be shortened to
/// any unambiguous prefix, "--" ends the options, and the first of --help, --version or a bad
/// argument decides the action. The program takes no operands.
CommandLine parse_command_line(std::span<const char* const> arguments);

/// The text of --help, ASCII with LF line ends.
std::string usage_text();
/// The line of --version, with its LF.
std::string version_text();

}  // namespace thermocheck
