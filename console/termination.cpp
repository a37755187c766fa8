#include "console/termination.h"

#include <string_view>

namespace thermocheck {

void Termination::write_error(std::string_view bytes) {
  // Nothing can be reported about a failed report: its result is not looked at.
  (void)device_.write_bytes(Stream::error, bytes);
}

void Termination::stop_program() {
  // The pending line end stays pending, so a redirected run ends with one more CR LF.
  if (closing_step_ != nullptr) closing_step_->emit_pending_line_end();
  (void)device_.write_bytes(Stream::output, kStopText);
  exit_process(kExitNormal);
}

void Termination::report_io_error(IoOperation operation, int number) {
  write_error(io_error_report(operation, number).view());
  exit_process(kExitIoError);
}

void Termination::report_fp_error(FpException exception) {
  write_error(fp_error_report(exception).view());
  exit_process(kExitFpBase + fp_error_number(exception));
}

void Termination::report_fatal_error(int code) {
  write_error(fatal_error_report(code).view());
  // The console does not exist yet: no closing step.
  device_.exit_now(kExitFatal);
}

void Termination::exit_process(int status) {
  if (ClosingStep* step = closing_step_; step != nullptr) {
    closing_step_ = nullptr;  // the closing step runs at most once
    step->close_console_output();
  }
  device_.exit_now(status);
}

}  // namespace thermocheck
