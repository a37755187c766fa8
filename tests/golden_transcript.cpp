/*
 * Reads golden transcripts, text files in which bracketed headers split a run into what it is
 * given, what it must write and how it must end. load_golden walks a file line by line, with the
 * last header seen deciding how a line is read, and decodes the content through the one shared
 * golden_context. Terminal transcripts become a list of steps and redirected ones plain input and
 * output; golden_names tells the two apart by loading each file.
 */
#include "tests/golden_transcript.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace thermocheck::end_to_end {
namespace {

constexpr std::string_view kNoLineEnd = "{no line end}";

enum class Section { none, input, terminal, output, errors, end };

Section section_named(std::string_view header) {
  if (header == "[stdin]") return Section::input;
  if (header == "[terminal]") return Section::terminal;
  if (header == "[stdout]") return Section::output;
  if (header == "[stderr]") return Section::errors;
  if (header == "[end]") return Section::end;
  throw std::invalid_argument("unknown section " + std::string(header));
}

// The prefix is cut off by its length, so "signal 9" gives killed_by(9). Where no number follows,
// stoi throws.
ProcessEnd parse_end(std::string_view line) {
  const auto number = [&](std::string_view prefix) {
    return std::stoi(std::string(line.substr(prefix.size())));
  };
  if (line.starts_with("exit ")) return ProcessEnd::exited(number("exit "));
  if (line.starts_with("signal ")) return ProcessEnd::killed_by(number("signal "));
  throw std::invalid_argument("bad [end] line: " + std::string(line));
}

TerminalStep parse_step(std::string_view line, const NotationContext& context) {
  // The sign and one blank are required before the text is cut at 2; a line of just those two
  // hands the decoder an empty text.
  if (line.size() < 2 || line[1] != ' ')
    throw std::invalid_argument("bad step: " + std::string(line));
  const std::string bytes = decode_notation(line.substr(2), context);
  switch (line[0]) {
    case '<':
      return {TerminalStep::Kind::screen, bytes};
    case '>':
      return {TerminalStep::Kind::line, bytes};
    case '^':
      return {TerminalStep::Kind::bytes, bytes};
    default:
      throw std::invalid_argument("bad step: " + std::string(line));
  }
}

}  // namespace

const NotationContext& golden_context() {
  // Built on the first call and kept until the process ends, so callers may hold the reference.
  static const NotationContext context{THERMOCHECK_GOLDEN_DIR, THERMOCHECK_REVEAL_CODE_TEXT,
                                       THERMOCHECK_VERSION_TEXT};
  return context;
}

std::string bytes_of(std::string_view notation) {
  return decode_notation(notation, golden_context());
}

GoldenTranscript load_golden(std::string_view name) {
  const NotationContext& context = golden_context();
  const auto path = context.fragment_dir / (std::string(name) + ".txt");
  std::ifstream file(path);
  if (!file) throw std::invalid_argument("cannot open " + path.string());
  GoldenTranscript golden;
  Section section = Section::none;
  bool has_end = false;
  for (std::string text; std::getline(file, text);) {
    const std::string_view line = text;
    // This comes before the section is looked at, so empty lines and lines starting with # are
    // skipped everywhere, even in [stdin], and may also stand before the first header.
    if (line.empty() || line.starts_with('#')) continue;
    if (line.starts_with('[')) {
      section = section_named(line);
      // Stays true once a [terminal] header was seen, whatever sections follow it.
      golden.terminal = golden.terminal || section == Section::terminal;
      continue;
    }
    switch (section) {
      case Section::none:
        throw std::invalid_argument("text before the first section in " + path.string());
      case Section::input:
        if (line.ends_with(kNoLineEnd)) {
          // The mark is cut off before decoding and no LF is added, which lets the input stop in
          // the middle of a line.
          golden.input += decode_notation(line.substr(0, line.size() - kNoLineEnd.size()), context);
        } else {
          golden.input += decode_notation(line, context) + "\n";
        }
        break;
      case Section::terminal:
        golden.steps.push_back(parse_step(line, context));
        // Screen steps are also joined into output, so a terminal transcript offers its whole
        // expected screen in one string, without what is typed.
        if (golden.steps.back().kind == TerminalStep::Kind::screen) {
          golden.output += golden.steps.back().bytes;
        }
        break;
      case Section::output:
        // Unlike input lines, these get no LF: the file's own line breaks are only layout, and a
        // line end counts only if the notation spells it out.
        golden.output += decode_notation(line, context);
        break;
      case Section::errors:
        golden.errors += decode_notation(line, context);
        break;
      case Section::end:
        golden.end = parse_end(line);
        has_end = true;
        break;
    }
  }
  if (!has_end) throw std::invalid_argument("no [end] section in " + path.string());
  return golden;
}

std::vector<std::string> golden_names(GoldenKind kind) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(golden_context().fragment_dir)) {
    if (entry.path().extension() != ".txt") continue;
    const std::string name = entry.path().stem().string();
    // Each file is parsed in full to learn its kind, so a malformed transcript throws here
    // whichever kind was asked for.
    if (load_golden(name).terminal == (kind == GoldenKind::terminal)) names.push_back(name);
  }
  // Directory order is unspecified; sorting keeps the list the same from run to run.
  std::ranges::sort(names);
  return names;
}

}  // namespace thermocheck::end_to_end
