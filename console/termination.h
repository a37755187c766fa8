#pragma once

#include <cstdint>

#include "console/device.h"

namespace thermocheck {

class ConsoleOutput;

/// The operation that a numbered input/output error report names.
enum class IoOperation { read, write, none };

/// The floating-point exceptions that end the run with a report.
enum class FpException { invalid, divide_by_zero, overflow };

inline constexpr int kExitNormal = 0;
inline constexpr int kExitIoError = 1;
/// A floating-point report exits with this plus its two-digit number (129, 131, 132).
inline constexpr int kExitFpBase = 128;
inline constexpr int kExitFatal = 255;

/// The floating-point environment the arithmetic reproduces, in the x87 control-word layout:
/// 64-bit significand (bits 8-9 set), round to nearest even (bits 10-11 clear), affine
/// infinity (bit 12 set); invalid, divide-by-zero and overflow unmasked (reported);
/// denormal, underflow and precision masked (default results).
inline constexpr std::uint16_t kFpControlWord = 0x1332;

/// Every way a run ends: the normal stop and the numbered run-time error reports. None of the
/// endings returns; each writes its bytes, runs the closing step once and exits.
class Termination {
 public:
  explicit Termination(ConsoleDevice& device) : device_(device) {}

  /// From here on every exit through exit_process first closes `output`.
  void register_closing_step(ConsoleOutput& output) { closing_output_ = &output; }

  /// The normal stop after the problem number 0: the stop text and status 0.
  [[noreturn]] void stop_program();
  /// `number` is the F number without its letter, for example 6101.
  [[noreturn]] void report_io_error(IoOperation operation, int number);
  [[noreturn]] void report_fp_error(FpException exception);
  /// A start-up failure (code 2 or 9): the R report and status 255, with no closing step.
  [[noreturn]] void report_fatal_error(int code);
  /// The closing step (a pending line end is written), then the exit with `status`.
  [[noreturn]] void exit_process(int status);

 private:
  void write_error(std::string_view bytes);

  ConsoleDevice& device_;
  ConsoleOutput* closing_output_ = nullptr;
};

}  // namespace thermocheck
