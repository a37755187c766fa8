#pragma once

#include <chrono>
#include <cstddef>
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

/// A condition of the standard streams that a careful program has to live with.
enum class StreamFault {
  none,                  ///< input from a file, output to a pipe read at once
  late_input_writer,     ///< input from a non-blocking pipe whose writer starts 0.3 s late
  late_output_reader,    ///< output to a non-blocking pipe whose reader starts 0.3 s late
  file_size_limit,       ///< output to a file of at most kFaultFileSizeLimit bytes, SIGXFSZ ignored
  file_size_limit_kill,  ///< the same with SIGXFSZ at its default action
  reader_gone,           ///< output to a pipe whose reader has gone, SIGPIPE ignored
  reader_gone_kill,      ///< the same with SIGPIPE at its default action
};

/// The file size limit of StreamFault::file_size_limit, in bytes.
inline constexpr long kFaultFileSizeLimit = 1000;

/// Runs the program on `input` with its standard streams in the condition `fault`; every byte
/// that reaches standard output is in `output`. The run is killed after `timeout_seconds`.
RedirectedRun run_with_fault(std::string_view input, StreamFault fault, int timeout_seconds = 60);
/// The same with StreamFault::file_size_limit at a limit of `limit` bytes: the write that would
/// pass it fails with EFBIG, after the bytes that fit.
RedirectedRun run_with_file_size_limit(std::string_view input, long limit,
                                       int timeout_seconds = 60);

/// A writer slower than the program: it hands the input to a pipe `block` bytes a write, with
/// `pause` after each write.
struct SlowWriter {
  std::size_t block = 1;
  std::chrono::milliseconds pause{1};
};

/// Runs the program with standard input a pipe that `writer` fills with `input` and then
/// closes, and standard output and standard error captured in files.
RedirectedRun run_with_slow_writer(std::string_view input, SlowWriter writer,
                                   const std::vector<std::string>& arguments,
                                   int timeout_seconds = 30);

}  // namespace thermocheck::end_to_end
