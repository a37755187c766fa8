#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/process_end.h"

namespace thermocheck::end_to_end {

/// What a run with redirected standard streams left behind.
struct RedirectedRun {
  std::string output;  ///< every byte written to standard output
  std::string errors;  ///< every byte written to standard error
  ProcessEnd end;
};

/// Runs the program with standard input read from a file holding `input`, and standard output
/// and standard error captured in files. The run is killed after `timeout_seconds`.
RedirectedRun run_redirected(std::string_view input, int timeout_seconds = 30);
/// The same, with command-line arguments.
RedirectedRun run_redirected(std::string_view input, const std::vector<std::string>& arguments,
                             int timeout_seconds = 30);

/// Runs the program with standard output on the given open descriptor instead of a capture
/// file (to test output devices that fail); `output` of the result is then empty.
RedirectedRun run_redirected_to(std::string_view input, int output_fd, int timeout_seconds = 30);
/// The same, with command-line arguments; kClosedOutput as `output_fd` starts the program with
/// standard output closed.
RedirectedRun run_redirected_to(std::string_view input, int output_fd,
                                const std::vector<std::string>& arguments,
                                int timeout_seconds = 30);
inline constexpr int kClosedOutput = -2;

}  // namespace thermocheck::end_to_end
