#include "console/termination.h"

#include <cerrno>
#include <string_view>

#include "console/io_error_numbers.h"

namespace thermocheck {

namespace {

/// The report number for a write to standard output that failed with `error`. A full device or
/// file size limit is no space left; any other failure means the output refuses the bytes.
int write_error_number(int error) {
  switch (error) {
    case ENOSPC:
    case EFBIG:
#if defined(EDQUOT) && EDQUOT != ENOSPC
    case EDQUOT:
#endif
      return kNoSpaceOnDevice;
    default:
      return kOutputWriteFailed;
  }
}

}  // namespace

void Termination::write_error(std::string_view bytes) {
  // Nothing can be reported about a failed report: its result is not looked at.
  (void)device_.write_bytes(Stream::error, bytes);
}

WriteResult Termination::take_closing_step() {
  ClosingStep* step = closing_step_;
  if (step == nullptr) return WriteResult::done();
  closing_step_ = nullptr;  // the closing step runs at most once
  return step->close_console_output();
}

void Termination::stop_program() {
  // The stop's bytes are the end of the transcript: one lost leaves it cut, which status 0
  // would call whole, so each write is looked at as a record's is. The pending line end stays
  // pending, so a redirected run ends with one more CR LF from the closing step.
  WriteResult written =
      closing_step_ != nullptr ? closing_step_->emit_pending_line_end() : WriteResult::done();
  if (written.ok()) written = device_.write_bytes(Stream::output, kStopText);
  if (!written.ok()) report_write_error(written.error());
  written = take_closing_step();
  // The closing step has run, so the report is the last output and no line end follows it.
  if (!written.ok()) report_write_error(written.error());
  device_.exit_now(kExitNormal);
}

void Termination::report_io_error(IoOperation operation, int number) {
  write_error(io_error_report(operation, number).view());
  exit_process(kExitIoError);
}

void Termination::report_write_error(int error) {
  report_io_error(IoOperation::write, write_error_number(error));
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
  // After a report nothing is left to tell: a failed closing line end changes nothing.
  (void)take_closing_step();
  device_.exit_now(status);
}

}  // namespace thermocheck
