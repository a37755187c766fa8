/*
 * Starts the program under test in a child process with its standard streams replaced, waits for
 * it under a time limit, and returns the bytes it wrote and how it ended. Plain runs go through
 * run, which uses scratch files or a caller's descriptor; run_faulted and run_with_slow_writer add
 * pipes, limits and signal settings. The order is the same in each: command, files and pipes are
 * made before fork, the child only rewires descriptors and execs, and capture files are read once
 * the child has been reaped. Failures on the parent's side are thrown as std::runtime_error.
 */
#include "tests/redirected_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "tests/program_command.h"
#include "tests/scratch_file.h"

namespace thermocheck::end_to_end {
namespace {

/// Waits for the child, killing it once the time is up so a hung program fails the test
/// instead of the whole suite.
ProcessEnd wait_with_timeout(pid_t child, int timeout_seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  int status = 0;
  for (;;) {
    // WNOHANG makes waitpid return 0 while the child still runs, so the loop polls about once a
    // millisecond. The deadline is looked at only after this call, so a child that has already
    // ended is reported even when the time is up.
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return ProcessEnd::from_wait_status(status);
    if (done < 0) throw std::runtime_error("waitpid failed");
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      // Reaps the killed child so that no zombie stays behind; its status is dropped because the
      // exception reports the timeout.
      waitpid(child, &status, 0);
      throw std::runtime_error("the program did not end within the time limit");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// `output_fd` selects the output: 0 or more is used as it is, -1 captures to a file, and
// kClosedOutput (-2) leaves descriptor 1 closed.
RedirectedRun run(std::string_view input, const std::vector<std::string>& arguments, int output_fd,
                  int timeout_seconds) {
  const ProgramCommand command(arguments);
  const ScratchFile input_file(input);
  const ScratchFile output_file;
  const ScratchFile error_file;
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // Only async-signal-safe calls from here to exec.
    const int in = open(input_file.path().c_str(), O_RDONLY);
    const int out = output_fd >= 0 ? output_fd : open(output_file.path().c_str(), O_WRONLY);
    const int err = open(error_file.path().c_str(), O_WRONLY);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
      // _exit skips the exit handlers and stdio buffers copied from the test process. Status 126
      // means the streams could not be set up, 127 that exec failed; both reach the test as an
      // ordinary exit status.
      _exit(126);
    }
    // As -2 is negative, the capture file was opened and put on descriptor 1 above; closing it
    // here leaves that file empty, and so the result's output too.
    if (output_fd == kClosedOutput && close(1) != 0) _exit(126);
    command.exec();
    _exit(127);
  }
  RedirectedRun result;
  result.end = wait_with_timeout(child, timeout_seconds);
  if (output_fd < 0) result.output = output_file.contents();
  result.errors = error_file.contents();
  return result;
}

}  // namespace

RedirectedRun run_redirected(std::string_view input, int timeout_seconds) {
  return run(input, {}, -1, timeout_seconds);
}

RedirectedRun run_redirected(std::string_view input, const std::vector<std::string>& arguments,
                             int timeout_seconds) {
  return run(input, arguments, -1, timeout_seconds);
}

RedirectedRun run_redirected_to(std::string_view input, int output_fd, int timeout_seconds) {
  return run(input, {}, output_fd, timeout_seconds);
}

namespace {

/// The two ends of a pipe, closed with the object unless taken.
class Pipe {
 public:
  Pipe() {
    if (pipe(ends_.data()) != 0) throw std::runtime_error("pipe failed");
  }
  ~Pipe() {
    close_reader();
    close_writer();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  int reader() const { return ends_[0]; }
  int writer() const { return ends_[1]; }
  void close_reader() { close_end(0); }
  void close_writer() { close_end(1); }

 private:
  void close_end(std::size_t end) {
    if (ends_[end] >= 0) close(ends_[end]);
    // The -1 makes a second close do nothing, so the destructor can follow an explicit close;
    // reader() then also tells whether that end is still open.
    ends_[end] = -1;
  }
  std::array<int, 2> ends_{-1, -1};
};

void set_non_blocking(int descriptor) {
  // F_SETFL replaces all the status flags, so the present ones are read first and kept.
  if (fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_NONBLOCK) != 0)
    throw std::runtime_error("fcntl failed");
}

/// Everything the pipe's reader gets until the last writer has closed it.
std::string read_to_end(int reader, int timeout_seconds) {
  std::string all;
  std::array<char, 65536> chunk{};
  pollfd ready{.fd = reader, .events = POLLIN, .revents = 0};
  // The time limit, turned into milliseconds, applies to each wait for data and starts again after
  // every chunk. When the last writer closes, poll reports a hang-up and read returns 0, which
  // ends the loop normally.
  while (poll(&ready, 1, timeout_seconds * 1000) > 0) {
    const ssize_t got = read(reader, chunk.data(), chunk.size());
    if (got <= 0) return all;
    all.append(chunk.data(), static_cast<std::size_t>(got));
  }
  throw std::runtime_error("the program's output did not end within the time limit");
}

/// Writes `bytes` to a pipe whose reader may have gone already (a program that failed at
/// once); the SIGPIPE that would end the test is taken while blocked. It is taken with
/// sigpending and sigwait, which every POSIX system has (macOS has no sigtimedwait).
void write_to_reader(int writer, std::string_view bytes) {
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
  const ssize_t written = write(writer, bytes.data(), bytes.size());
  // Saved at once, since the calls below may change errno.
  const int error = errno;
  sigset_t pending;
  // sigwait would block forever with no SIGPIPE pending, hence the check first. The signal has to
  // be taken before the old mask is restored, or it would be delivered at that moment.
  if (written < 0 && error == EPIPE && sigpending(&pending) == 0 &&
      sigismember(&pending, SIGPIPE) == 1) {
    int taken = 0;
    sigwait(&pipe_signal, &taken);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  // EPIPE is tolerated, as the program may rightly end before reading its input; any other failed
  // or short write is an error.
  if (written != static_cast<ssize_t>(bytes.size()) && error != EPIPE) {
    throw std::runtime_error("cannot write the program's input");
  }
}

RedirectedRun run_faulted(std::string_view input, StreamFault fault, long file_size_limit,
                          int timeout_seconds) {
  const ProgramCommand command;
  const ScratchFile input_file(input);
  const ScratchFile output_file;
  const ScratchFile error_file;
  const bool output_to_pipe =
      fault == StreamFault::none || fault == StreamFault::late_output_reader ||
      fault == StreamFault::reader_gone || fault == StreamFault::reader_gone_kill;
  Pipe input_pipe;
  Pipe output_pipe;
  // O_NONBLOCK belongs to the open pipe end, so the child's descriptor has it too.
  if (fault == StreamFault::late_input_writer) set_non_blocking(input_pipe.reader());
  if (fault == StreamFault::late_output_reader) set_non_blocking(output_pipe.writer());
  if (fault == StreamFault::reader_gone || fault == StreamFault::reader_gone_kill) {
    // Closed before fork, so neither process holds a reader and the program's first write already
    // meets a broken pipe.
    output_pipe.close_reader();
  }
  const auto limit = static_cast<rlim_t>(file_size_limit);
  const rlimit size_limit{limit, limit};
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // Only async-signal-safe calls from here to exec. An ignored signal stays ignored across
    // exec.
    const int in = fault == StreamFault::late_input_writer
                       ? input_pipe.reader()
                       : open(input_file.path().c_str(), O_RDONLY);
    const int out =
        output_to_pipe ? output_pipe.writer() : open(output_file.path().c_str(), O_WRONLY);
    const int err = open(error_file.path().c_str(), O_WRONLY);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
      _exit(126);
    }
    if (fault == StreamFault::file_size_limit || fault == StreamFault::file_size_limit_kill) {
      // Set in the child, so the test process keeps its own limit. It counts per file, so the
      // standard error file is bound by it as well.
      if (setrlimit(RLIMIT_FSIZE, &size_limit) != 0) _exit(126);
    }
    signal(SIGXFSZ, fault == StreamFault::file_size_limit ? SIG_IGN : SIG_DFL);
    signal(SIGPIPE, fault == StreamFault::reader_gone ? SIG_IGN : SIG_DFL);
    // Drops the inherited pipe ends. A copy of the input pipe's writer left open here would keep
    // the program from ever seeing end of input.
    for (int descriptor = 3; descriptor < 1024; ++descriptor) close(descriptor);
    command.exec();
    _exit(127);
  }
  input_pipe.close_reader();
  // The parent's copy would count as a writer, and read_to_end would never reach the end of the
  // output.
  output_pipe.close_writer();
  if (fault == StreamFault::late_input_writer) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    write_to_reader(input_pipe.writer(), input);
  }
  input_pipe.close_writer();
  RedirectedRun result;
  // The reader is already closed (-1) in the two reader_gone cases. Where output goes to a file,
  // this pipe has no writer left and yields nothing; the file's contents replace the result below.
  if (output_pipe.reader() >= 0) {
    if (fault == StreamFault::late_output_reader) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // Output is drained before waiting: a program that fills the pipe blocks until someone reads,
    // so waiting first could run into the time limit.
    result.output = read_to_end(output_pipe.reader(), timeout_seconds);
  }
  result.end = wait_with_timeout(child, timeout_seconds);
  if (!output_to_pipe) result.output = output_file.contents();
  result.errors = error_file.contents();
  return result;
}

}  // namespace

RedirectedRun run_with_slow_writer(std::string_view input, SlowWriter writer,
                                   const std::vector<std::string>& arguments, int timeout_seconds) {
  const ProgramCommand command(arguments);
  const ScratchFile output_file;
  const ScratchFile error_file;
  Pipe input_pipe;
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // Only async-signal-safe calls from here to exec.
    const int out = open(output_file.path().c_str(), O_WRONLY);
    const int err = open(error_file.path().c_str(), O_WRONLY);
    if (out < 0 || err < 0 || dup2(input_pipe.reader(), 0) < 0 || dup2(out, 1) < 0 ||
        dup2(err, 2) < 0) {
      _exit(126);
    }
    for (int descriptor = 3; descriptor < 1024; ++descriptor) close(descriptor);
    command.exec();
    _exit(127);
  }
  input_pipe.close_reader();
  // A block of 0 would never advance the loop, so it counts as 1.
  const std::size_t block = std::max<std::size_t>(writer.block, 1);
  for (std::size_t at = 0; at < input.size(); at += block) {
    // substr cuts the last block short: 5 bytes with a block of 2 go out as 2, 2 and 1. If the
    // program has gone, the remaining writes meet EPIPE and are passed over.
    write_to_reader(input_pipe.writer(), input.substr(at, block));
    std::this_thread::sleep_for(writer.pause);
  }
  // Must come before the wait: a program reading to the end of its input would otherwise not
  // finish. The time limit starts only after this, so the pauses do not count against it.
  input_pipe.close_writer();
  RedirectedRun result;
  result.end = wait_with_timeout(child, timeout_seconds);
  result.output = output_file.contents();
  result.errors = error_file.contents();
  return result;
}

RedirectedRun run_with_fault(std::string_view input, StreamFault fault, int timeout_seconds) {
  // The size limit is handed over for every fault, but only the two file_size_limit cases apply
  // it.
  return run_faulted(input, fault, kFaultFileSizeLimit, timeout_seconds);
}

RedirectedRun run_with_file_size_limit(std::string_view input, long limit, int timeout_seconds) {
  return run_faulted(input, StreamFault::file_size_limit, limit, timeout_seconds);
}

RedirectedRun run_redirected_to(std::string_view input, int output_fd,
                                const std::vector<std::string>& arguments, int timeout_seconds) {
  return run(input, arguments, output_fd, timeout_seconds);
}

}  // namespace thermocheck::end_to_end
