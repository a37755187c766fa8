#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "tests/process_end.h"
#include "tests/scratch_file.h"

namespace thermocheck::end_to_end {

/// How the session's terminal hands the keys on.
enum class TerminalKeys {
  /// The terminal edits the typed line and delivers it at Enter; Ctrl-Z suspends.
  posix,
  /// Every key as typed, CR for Enter and Ctrl-Z a character like any other: what a console
  /// that edits lines itself (wine's) sets up, here from the start so that nothing typed before
  /// the console's own set-up is cooked. Ctrl-C still interrupts.
  raw,
};

/// Which of standard input and output are on the terminal; a stream that is not is a file.
enum class TerminalSides {
  /// Both, as a user's session has them: the program takes the interactive mode.
  both,
  /// Standard input only: output goes to a file, `redirected_output()`.
  input,
  /// Standard output only: input comes from a file that holds the session's `redirected_input`.
  output,
};

/// The program run in a real pseudo-terminal, standard input and output both on the slave, so
/// it takes the interactive mode (unless `sides` puts only one of them there). Standard error
/// goes to a file, kept apart from the screen, so a test can tell the report from the
/// dialogue's own bytes.
///
/// The slave has echo off, so the screen holds only what the program writes, and output
/// processing off, so the program's CR LF arrive as written. Canonical input and signals stay
/// on: a typed line is delivered at Enter, and Ctrl-C raises SIGINT.
class TerminalSession {
 public:
  explicit TerminalSession(const std::vector<std::string>& arguments = {},
                           TerminalKeys keys = TerminalKeys::posix,
                           TerminalSides sides = TerminalSides::both,
                           std::string_view redirected_input = {});
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  /// Reads the screen until it holds at least `expected.size()` bytes, stops early on the first
  /// byte that differs from `expected`, at the end of the output or at the time limit. Returns
  /// whether the screen starts with `expected`.
  bool wait_for_screen(std::string_view expected,
                       std::chrono::milliseconds limit = std::chrono::seconds(10));

  /// Types a line and Enter (a CR, which the terminal delivers as the line end).
  void type_line(std::string_view text);
  /// Sends bytes to the terminal as typed, with no Enter (e.g. 0x03 for Ctrl-C).
  void type_bytes(std::string_view bytes);

  /// Collects the rest of the screen and waits for the program to end.
  ProcessEnd finish(std::chrono::milliseconds limit = std::chrono::seconds(10));

  const std::string& screen() const { return screen_; }
  std::string errors() const { return error_file_.contents(); }
  /// What the program wrote to standard output when it was not on the terminal.
  std::string redirected_output() const { return redirected_file_.contents(); }

  /// Adds what is there to the screen, waiting up to `wait`; false once the slave side is
  /// closed.
  bool read_some(std::chrono::milliseconds wait);

 private:
  ScratchFile error_file_;
  /// Standard input's or standard output's file, when one of them is not on the terminal.
  ScratchFile redirected_file_;
  int master_ = -1;
  pid_t child_ = -1;
  bool closed_ = false;
  std::string screen_;
};

}  // namespace thermocheck::end_to_end
