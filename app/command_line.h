#pragma once

#include <array>
#include <span>
#include <string_view>

#include "device/platform_console.h"

namespace thermocheck {

/// For a usage error, the line that names the argument, without its line end: a fixed opening,
/// the argument at fault (or the part of it: a letter, an option's name) and a fixed close.
/// The argument is not copied: `subject` points into the arguments or the option table, so
/// the complaint holds no buffer and lives as long as the arguments do.
struct Complaint {
  std::string_view opening;  ///< "thermocheck: ..." up to and with the opening quote
  std::string_view subject;  ///< what is quoted
  std::string_view closing;  ///< the closing quote and any words after it

  /// The three pieces in the order they are written.
  std::array<std::string_view, 3> pieces() const { return {opening, subject, closing}; }
};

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
  /// For a usage error, the line that names the argument; empty otherwise.
  Complaint complaint;
};

/// Reads the arguments after the program name, GNU style: long options may be shortened to
/// any unambiguous prefix, "--" ends the options, and the first of --help, --version or a bad
/// argument decides the action. The program takes no operands.
CommandLine parse_command_line(std::span<const char* const> arguments);

/// The text of --help, ASCII with LF line ends.
std::string_view usage_text();
/// The line of --version, with its LF.
std::string_view version_text();

}  // namespace thermocheck
