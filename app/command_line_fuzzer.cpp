// Arbitrary command lines, read by the option parser. The fuzz input is the arguments after the
// program name, each ended by a NUL byte (the bytes after the last NUL are one more argument).
//
// The invariants are the rules of a GNU command line, checked from the outside: the result is
// one of the actions; it is the same each time; the first argument that decides (--help,
// --version, a bad argument) decides for every longer command line; --help and --version come
// only from an argument that names them; the dialogue only when every argument is an option
// that chooses the encoding or one final "--"; a complaint is a line that starts with the
// program's name, whose quoted part comes from the arguments, and goes out with the usage in
// one write.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/message_writer.h"
#include "device/console_device_fake.h"

namespace {

using thermocheck::CommandLine;
using thermocheck::Complaint;
using thermocheck::TextEncoding;

/// Stops the fuzzer, naming the broken invariant; libFuzzer then saves the input.
void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

std::string text_of(const Complaint& complaint) {
  std::string text;
  for (const std::string_view piece : complaint.pieces()) text += piece;
  return text;
}

bool same(const CommandLine& a, const CommandLine& b) {
  return a.action == b.action && a.encoding == b.encoding &&
         text_of(a.complaint) == text_of(b.complaint);
}

bool printable_line(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c >= ' ' && c <= '~'; });
}

/// `name` given as "--" and a non-empty prefix of `option`, with nothing after it.
bool names_long_option(std::string_view argument, std::string_view option) {
  if (!argument.starts_with("--")) return false;
  const std::string_view name = argument.substr(2);
  return !name.empty() && option.starts_with(name);
}

/// A group of short options ("-uh"): a dash and at least one letter, no second dash first.
bool is_short_group(std::string_view argument) {
  return argument.size() >= 2 && argument[0] == '-' && argument[1] != '-';
}

/// An operand: the program takes none, so it can never run the dialogue.
bool is_operand(std::string_view argument) { return argument == "-" || !argument.starts_with('-'); }

bool chooses_utf8(std::string_view argument) {
  if (names_long_option(argument, "utf-8")) return true;
  return is_short_group(argument) &&
         std::ranges::all_of(argument.substr(1), [](char c) { return c == 'u'; });
}

bool points_into(std::string_view piece, const std::string& argument) {
  const std::less_equal<> at_or_before;
  return at_or_before(argument.data(), piece.data()) &&
         at_or_before(piece.data() + piece.size(), argument.data() + argument.size());
}

void check_complaint(const CommandLine& line, const std::vector<std::string>& arguments) {
  const Complaint& complaint = line.complaint;
  if (line.action != CommandLine::Action::usage_error) {
    require(text_of(complaint).empty(), "a complaint without a usage error");
    return;
  }
  require(complaint.opening.starts_with("thermocheck: "), "a complaint names the program first");
  require(printable_line(complaint.opening) && printable_line(complaint.closing),
          "a complaint's own words are one line of printable ASCII");
  // The quoted part is the argument at fault, a part of it, or the option it shortens.
  const bool from_arguments = std::ranges::any_of(arguments, [&](const std::string& argument) {
    return points_into(complaint.subject, argument);
  });
  const bool option_name =
      complaint.subject == "utf-8" || complaint.subject == "help" || complaint.subject == "version";
  require(from_arguments || option_name, "the quoted part comes from the arguments");
  if (!from_arguments) {
    // An option's full name is quoted only for an argument given to it: "--NAME=...", NAME a
    // non-empty prefix of it.
    require(std::ranges::any_of(arguments,
                                [&](std::string_view argument) {
                                  const std::size_t equals = argument.find('=');
                                  return equals != std::string_view::npos &&
                                         names_long_option(argument.substr(0, equals),
                                                           complaint.subject);
                                }),
            "an option is named only for the argument given to it");
  }
  const bool arguments_printable = std::ranges::all_of(
      arguments, [](const std::string& argument) { return printable_line(argument); });
  if (arguments_printable) require(printable_line(text_of(complaint)), "one printable line");

  // The program's message: the complaint, its line end and the usage, in one write while it fits.
  thermocheck::testing::ConsoleDeviceFake device;
  thermocheck::MessageWriter writer(device, thermocheck::Stream::error);
  for (const std::string_view piece : complaint.pieces()) writer.add(piece);
  writer.add("\n");
  writer.add(thermocheck::usage_text());
  require(writer.finish().ok(), "the message is written");
  const std::string expected = text_of(complaint) + "\n" + std::string(thermocheck::usage_text());
  require(device.written(thermocheck::Stream::error) == expected, "the message, byte for byte");
  const std::size_t writes = (expected.size() + thermocheck::MessageWriter::kCapacity - 1) /
                             thermocheck::MessageWriter::kCapacity;
  require(device.writes().size() == writes, "one write for each full buffer");
}

CommandLine parse(const std::vector<const char*>& argv, std::size_t count) {
  return thermocheck::parse_command_line(std::span<const char* const>(argv.data(), count));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments;
  if (size > 0) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = bytes.find('\0', start);
      if (end == std::string_view::npos) {
        arguments.emplace_back(bytes.substr(start));
        break;
      }
      arguments.emplace_back(bytes.substr(start, end - start));
      start = end + 1;
      if (start == bytes.size()) break;
    }
  }
  std::vector<const char*> argv;
  argv.reserve(arguments.size());
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());

  const CommandLine line = parse(argv, argv.size());
  require(line.action == CommandLine::Action::dialogue ||
              line.action == CommandLine::Action::help ||
              line.action == CommandLine::Action::version ||
              line.action == CommandLine::Action::usage_error,
          "the action is one of the four");
  require(same(line, parse(argv, argv.size())), "the same arguments, the same result");
  check_complaint(line, arguments);

  // The first argument that decides decides for every longer command line.
  bool decided = false;
  CommandLine first;
  for (std::size_t count = 0; count <= argv.size(); ++count) {
    const CommandLine shorter = parse(argv, count);
    if (decided) {
      require(same(shorter, first), "what is decided stays decided");
    } else if (shorter.action != CommandLine::Action::dialogue) {
      decided = true;
      first = shorter;
    }
  }

  if (line.action == CommandLine::Action::help) {
    require(std::ranges::any_of(arguments,
                                [](std::string_view argument) {
                                  return names_long_option(argument, "help") ||
                                         (is_short_group(argument) &&
                                          argument.find('h') != std::string_view::npos);
                                }),
            "--help only from --help, a prefix of it or -h");
  }
  if (line.action == CommandLine::Action::version) {
    require(std::ranges::any_of(
                arguments,
                [](std::string_view argument) { return names_long_option(argument, "version"); }),
            "--version only from --version or a prefix of it");
  }
  if (line.action == CommandLine::Action::dialogue) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      const std::string_view argument = arguments[i];
      const bool final_end_of_options = argument == "--" && i + 1 == arguments.size();
      require(final_end_of_options || chooses_utf8(argument),
              "the dialogue only with encoding options and one final \"--\"");
    }
    const bool utf8 = std::ranges::any_of(
        arguments, [](std::string_view argument) { return chooses_utf8(argument); });
    require(line.encoding == (utf8 ? TextEncoding::utf8 : TextEncoding::cp866),
            "UTF-8 exactly when an option asks for it");
  }
  if (std::ranges::any_of(arguments,
                          [](std::string_view argument) { return is_operand(argument); })) {
    require(line.action != CommandLine::Action::dialogue, "no operand runs the dialogue");
  }
  return 0;
}
