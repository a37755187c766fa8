#include "app/command_line.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace thermocheck {

namespace {

struct LongOption {
  std::string_view name;
  CommandLine::Action action;
};

/// --utf-8 is the one option that does not end the parsing; it is given as the dialogue action
/// with the UTF-8 encoding.
constexpr std::array kLongOptions = {
    LongOption{"utf-8", CommandLine::Action::dialogue},
    LongOption{"help", CommandLine::Action::help},
    LongOption{"version", CommandLine::Action::version},
};

// Sets CP866 whatever was read before, so "-u" followed by a bad argument does not carry UTF-8
// into the result. `opening` and `closing` must be literals, as only views of them are kept.
CommandLine usage_error(std::string_view opening, std::string_view subject,
                        std::string_view closing = "'") {
  return {CommandLine::Action::usage_error, TextEncoding::cp866, {opening, subject, closing}};
}

constexpr std::string_view kUsage =
    "Usage: thermocheck [OPTION]...\n"
    "Check a student's answers to the problems of the thermodynamics assignment book.\n"
    "The dialogue is in Russian, in the CP866 code page unless --utf-8 is given.\n"
    "\n"
    "  -u, --utf-8    read and write UTF-8 instead of CP866 (UTF-8 terminals and files)\n"
    "  -h, --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Exit status: 0 after a normal stop (0 typed at the problem prompt), 1 on an input\n"
    "or output error, 129, 131 or 132 on a floating-point error in the check, 255 on a\n"
    "start-up failure, 2 on a usage error; from a shell, 141 or 153 when SIGPIPE (the\n"
    "reader of a pipe gone) or SIGXFSZ (the file size limit) ends it, with no report.\n"
    "\n"
    "Full documentation: " THERMOCHECK_DOCUMENTATION "\n";

constexpr std::string_view kVersion = "thermocheck " THERMOCHECK_VERSION "\n";

}  // namespace

CommandLine parse_command_line(std::span<const char* const> arguments) {
  CommandLine line;
  bool options_ended = false;
  for (const char* const argument_text : arguments) {
    const std::string_view argument = argument_text;
    if (options_ended || argument == "-" || !argument.starts_with('-')) {
      return usage_error("thermocheck: unexpected argument '", argument);
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    if (argument.starts_with("--")) {
      // The rest as a view of its own: substr would bring its range check's exception along.
      const std::string_view body(argument.data() + 2, argument.size() - 2);
      const std::string_view name = body.substr(0, body.find('='));
      const LongOption* match = nullptr;
      for (const LongOption& option : kLongOptions) {
        if (option.name == name) {
          match = &option;
          break;
        }
        // Every prefix of one name is a prefix of no other, so a prefix match is unambiguous;
        // the empty name ("--=x") is no prefix.
        if (!name.empty() && option.name.starts_with(name)) match = &option;
      }
      if (match == nullptr) return usage_error("thermocheck: unrecognized option '", argument);
      if (name.size() != body.size()) {
        return usage_error("thermocheck: option '--", match->name, "' doesn't allow an argument");
      }
      if (match->action != CommandLine::Action::dialogue) {
        line.action = match->action;
        return line;
      }
      line.encoding = TextEncoding::utf8;
      continue;
    }
    // Short options, which may be grouped: -u, -h.
    for (std::size_t at = 1; at < argument.size(); ++at) {
      const char letter = argument[at];
      if (letter == 'u') {
        line.encoding = TextEncoding::utf8;
      } else if (letter == 'h') {
        line.action = CommandLine::Action::help;
        return line;
      } else {
        return usage_error("thermocheck: invalid option -- '",
                           std::string_view(argument.data() + at, 1));
      }
    }
  }
  return line;
}

std::string_view usage_text() { return kUsage; }

std::string_view version_text() { return kVersion; }

}  // namespace thermocheck
