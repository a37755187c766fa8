#pragma once

#include "console/input.h"
#include "console/output.h"
#include "console/termination.h"
#include "device/console_device.h"

namespace thermocheck {

/// The console of one run as the dialogue sees it: the endings, the records out and the
/// numbers in, wired once. The constructor makes the terminal test (standard input, then
/// standard output only if the input is a terminal) and registers the output's closing step;
/// everything after it is deterministic.
class ConsoleSession {
 public:
  explicit ConsoleSession(ConsoleDevice& device);
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;
  ~ConsoleSession() = default;

  Termination& termination() { return termination_; }
  ConsoleOutput& output() { return output_; }
  ConsoleInput& input() { return input_; }

 private:
  /// What the terminal test found.
  struct Terminals {
    InputSource input_source;
    /// Standard input and standard output are both terminals.
    bool interactive;
  };
  static Terminals ask_terminals(ConsoleDevice& device);
  ConsoleSession(ConsoleDevice& device, Terminals terminals);

  Termination termination_;
  ConsoleOutput output_;
  ConsoleInput input_;
};

/// Start-up, then the dialogue: the console session, the floating-point environment, and
/// `dialogue` run on that session. The run ends inside the dialogue; should it ever return,
/// the normal stop ends it.
[[noreturn]] void run_console_program(ConsoleDevice& device, void (*dialogue)(ConsoleSession&));

}  // namespace thermocheck
