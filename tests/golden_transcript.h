#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/process_end.h"
#include "tests/transcript_notation.h"

namespace thermocheck::end_to_end {

/// One step of a terminal session: the screen must reach some bytes, or something is typed.
struct TerminalStep {
  enum class Kind { screen, line, bytes };
  Kind kind;
  std::string bytes;
};

/// A whole run of the program as written in tests/golden/<name>.txt.
///
/// The file holds sections, each opened by a line in brackets; lines starting with '#' are
/// comments and empty lines are skipped. Every other line is transcript notation
/// (transcript_notation.h):
///   [stdin]     one input line per file line; LF is added unless it ends with {no line end}
///   [terminal]  instead of [stdin]: a session at a terminal, one step per line:
///               "< bytes" the screen grows by these bytes before the next step,
///               "> text" the user types text and Enter, "^ bytes" bytes typed without Enter
///   [stdout]    the lines joined: every byte standard output receives (redirected runs)
///   [stderr]    the lines joined: every byte standard error receives
///   [end]       "exit N" or "signal N"
struct GoldenTranscript {
  bool terminal = false;
  std::string input;
  std::vector<TerminalStep> steps;
  std::string output;  ///< for a terminal session, the screen pieces joined
  std::string errors;
  ProcessEnd end;
};

/// The context every golden file is decoded in: fragments from tests/golden, the access code
/// and the release of this build.
const NotationContext& golden_context();

/// The bytes that a line of notation stands for in that context.
std::string bytes_of(std::string_view notation);

/// Reads tests/golden/<name>.txt. Throws std::invalid_argument on a malformed file.
GoldenTranscript load_golden(std::string_view name);

/// Which of the golden runs: those with standard input and output redirected, or the sessions at
/// a terminal.
enum class GoldenKind { redirected, terminal };

/// The name of every golden file of that kind in tests/golden, in order, so that a file added
/// there is run by every test that runs its kind.
std::vector<std::string> golden_names(GoldenKind kind);

}  // namespace thermocheck::end_to_end
