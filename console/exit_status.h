#pragma once

namespace thermocheck {

// Every exit status of the program.

/// The normal stop after the problem number 0; --help and --version written whole.
inline constexpr int kExitNormal = 0;
/// An input or output error report (F); --help or --version whose text could not be written.
inline constexpr int kExitIoError = 1;
/// A command line the program does not know.
inline constexpr int kExitUsage = 2;
/// A floating-point report exits with this plus its two-digit number (fp_error_number, from the
/// table of floating-point reports in console/report_text.cpp).
inline constexpr int kExitFpBase = 128;
/// A start-up failure (R).
inline constexpr int kExitFatal = 255;

}  // namespace thermocheck
