#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace thermocheck {

/// The three console streams, by their file descriptors.
enum class Stream { input = 0, output = 1, error = 2 };

/// Bytes asked of standard input by one read; at a terminal, one typed line with its line end.
inline constexpr std::size_t kConsoleRecordSize = 132;

/// Where standard input comes from, as the start-up's terminal test found it: a terminal hands
/// over one typed line a read, a file or pipe as many bytes as were asked for.
enum class InputSource { file, terminal };

/// What one read did, or one raw platform write: the bytes moved, or -1 and the errno of the
/// failure.
struct TransferResult {
  long count = 0;
  int error = 0;
};

/// What one write to the console did: every byte went out, or it failed with an errno (bytes
/// before the failure may have gone out). A write that stops short always names its failure,
/// so there is no count to look at. Whether it failed is kept apart from the errno, so that a
/// failure is one whatever number the platform gave with it.
class [[nodiscard]] WriteResult {
 public:
  static constexpr WriteResult done() { return WriteResult(false, 0); }
  static constexpr WriteResult failed(int error) { return WriteResult(true, error); }

  constexpr bool ok() const { return !failed_; }
  /// The errno of the failure; 0 when every byte went out.
  constexpr int error() const { return error_; }

 private:
  constexpr WriteResult(bool failed, int error) : failed_(failed), error_(error) {}
  bool failed_;
  int error_;
};

/// The program's one seam to the platform: every console read, write, terminal test and the
/// process exit go through it, so that tests can script the input, record each write call on
/// its own and see the exit status.
class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;

  /// One read of standard input into `buffer`, from a source of the kind given. A read that is
  /// interrupted or finds no input yet is waited out, so the result is input, the end of it, or
  /// a failure. A platform's read brings what the source hands over and needs no `source`; a
  /// device that translates bytes does, to end a read at a typed line end as a terminal does.
  /// The session's one terminal test finds it, so it comes with every read.
  virtual TransferResult read_input(std::span<char> buffer, InputSource source) = 0;
  /// One write of `bytes` to standard output or standard error: all of them, or the failure
  /// that stopped the write. Interruptions, a stream not ready and short system writes are
  /// waited out below it.
  virtual WriteResult write_bytes(Stream stream, std::string_view bytes) = 0;
  /// The terminal test of one stream; the session asks it once for each.
  virtual bool is_terminal(Stream stream) = 0;
  /// Ends the process at once with `status`; nothing is flushed or run on the way out.
  [[noreturn]] void exit_now(int status);

 private:
  /// The platform's exit; it does not return (a test's fake leaves by an exception).
  virtual void end_process(int status) = 0;
};

}  // namespace thermocheck
