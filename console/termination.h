#pragma once

#include <string_view>

#include "console/exit_status.h"
#include "console/report_text.h"
#include "device/console_device.h"

namespace thermocheck {

/// The closing step that every ending but a start-up failure takes before the exit: the
/// console output's pending line end. The output provides it; the endings only call it, and
/// only the normal stop looks at how its writes went.
class ClosingStep {
 public:
  /// Writes a pending line end and leaves it pending.
  virtual WriteResult emit_pending_line_end() = 0;
  /// Writes a pending line end; the last output of the run.
  virtual WriteResult close_console_output() = 0;

 protected:
  ~ClosingStep() = default;
};

/// Every way a run ends: the normal stop and the numbered run-time error reports. None of the
/// endings returns; each writes its bytes, runs the closing step once and exits.
class Termination {
 public:
  explicit Termination(ConsoleDevice& device) : device_(device) {}

  /// From here on every exit through exit_process first takes `step`.
  void register_closing_step(ClosingStep& step) { closing_step_ = &step; }

  /// The normal stop after the problem number 0: the stop text and status 0. A byte of the
  /// stop that cannot be written (its line ends included) ends the run with the write report.
  [[noreturn]] void stop_program();
  /// `number` is the F number without its letter, for example 6101.
  [[noreturn]] void report_io_error(IoOperation operation, int number);
  /// The write report that a write to standard output failed with `error` (an errno) calls for.
  [[noreturn]] void report_write_error(int error);
  [[noreturn]] void report_fp_error(FpException exception);
  /// A start-up failure (code 2 or 9): the R report and status 255, with no closing step.
  [[noreturn]] void report_fatal_error(int code);
  /// The closing step (a pending line end is written), then the exit with `status`.
  [[noreturn]] void exit_process(int status);

 private:
  void write_error(std::string_view bytes);
  /// The closing step, if one is registered and has not run; nothing to do is a success.
  WriteResult take_closing_step();

  ConsoleDevice& device_;
  ClosingStep* closing_step_ = nullptr;
};

}  // namespace thermocheck
