/*
 * Forks the program onto the slave side of a pseudo-terminal and plays the user from the master
 * side. Typed bytes go out through master_, and read_some is the one place that takes output in,
 * appending it to screen_ and setting closed_ at the end. wait_for_screen and finish both loop on
 * it under their own deadlines. A test alternates waiting and typing, then calls finish, which
 * reaps the child and leaves the destructor only the master to close.
 */
#include "tests/terminal_session.h"

#include <fcntl.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <csignal>
// forkpty: <pty.h> on Linux, <util.h> on macOS and the BSDs (the build checks which).
#if THERMOCHECK_HAVE_PTY_H
#include <pty.h>
#else
#include <util.h>
#endif

#include <stdexcept>
#include <thread>

#include "tests/program_command.h"

namespace thermocheck::end_to_end {

TerminalSession::TerminalSession(const std::vector<std::string>& arguments, TerminalKeys keys,
                                 TerminalSides sides, std::string_view redirected_input)
    : redirected_file_(redirected_input) {
  const ProgramCommand command(arguments);
  child_ = forkpty(&master_, nullptr, nullptr, nullptr);
  if (child_ < 0) throw std::runtime_error("forkpty failed");
  if (child_ == 0) {
    termios settings{};
    // Status 126 means the set-up failed before the program started, 127 that exec returned;
    // finish hands either on as the exit status.
    if (tcgetattr(0, &settings) != 0) _exit(126);
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
    settings.c_lflag |= ICANON | ISIG;
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    if (keys == TerminalKeys::raw) {
      settings.c_lflag &= ~static_cast<tcflag_t>(ICANON);
      settings.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
      // ISIG stays on for Ctrl-C, so the suspend character must be disabled by itself for Ctrl-Z
      // to arrive as a byte.
      settings.c_cc[VSUSP] = _POSIX_VDISABLE;
      settings.c_cc[VMIN] = 1;
      settings.c_cc[VTIME] = 0;
    }
    const int err = open(error_file_.path().c_str(), O_WRONLY);
    if (tcsetattr(0, TCSANOW, &settings) != 0 || err < 0 || dup2(err, 2) < 0) _exit(126);
    if (sides != TerminalSides::both) {
      // The file replaces the stream that is not on the terminal: descriptor 1 when `sides` is
      // input, descriptor 0 when it is output.
      const int stream = sides == TerminalSides::input ? 1 : 0;
      const int file = open(redirected_file_.path().c_str(), stream == 1 ? O_WRONLY : O_RDONLY);
      if (file < 0 || dup2(file, stream) < 0 || close(file) != 0) _exit(126);
    }
    command.exec();
    _exit(127);
  }
}

TerminalSession::~TerminalSession() {
  if (child_ > 0) {
    int status = 0;
    // Zero means the child still runs; without the kill the blocking wait could hang.
    if (waitpid(child_, &status, WNOHANG) == 0) {
      kill(child_, SIGKILL);
      waitpid(child_, &status, 0);
    }
  }
  if (master_ >= 0) close(master_);
}

bool TerminalSession::read_some(std::chrono::milliseconds wait) {
  if (closed_) return false;
  // select, not poll: macOS's poll supports no devices, and the master is one.
  fd_set ready;
  FD_ZERO(&ready);
  FD_SET(master_, &ready);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
  timeval timeout{
      .tv_sec = static_cast<time_t>(seconds.count()),
      .tv_usec = static_cast<suseconds_t>(
          std::chrono::duration_cast<std::chrono::microseconds>(wait - seconds).count())};
  // A timeout or a failed select also returns true, meaning only "not closed yet", so callers need
  // a deadline of their own.
  if (select(master_ + 1, &ready, nullptr, nullptr, &timeout) <= 0) return true;
  char buffer[4096];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  // Linux reports the closed slave as EIO on the master, after the last bytes were read.
  if (n <= 0) {
    closed_ = true;
    return false;
  }
  screen_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

bool TerminalSession::wait_for_screen(std::string_view expected, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Only the shared prefix is compared: with "abc" expected, "ab" keeps waiting and "ax" fails
    // at once.
    const std::size_t common = std::min(screen_.size(), expected.size());
    if (screen_.compare(0, common, expected.substr(0, common)) != 0) return false;
    if (common == expected.size()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !read_some(std::min(left, std::chrono::milliseconds(100)))) {
      if (closed_ || left.count() <= 0) return false;
    }
  }
}

void TerminalSession::type_line(std::string_view text) { type_bytes(std::string(text) + "\r"); }

// Typing changes the session's terminal, so it is not const.
// NOLINTNEXTLINE(readability-make-member-function-const)
void TerminalSession::type_bytes(std::string_view bytes) {
  std::size_t done = 0;
  // A write may take only part of the bytes, so the rest is sent from where it stopped.
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) throw std::runtime_error("cannot write to the terminal");
    done += static_cast<std::size_t>(n);
  }
}

ProcessEnd TerminalSession::finish(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The screen is drained before waiting, since a program blocked on a full terminal buffer would
  // never exit.
  while (read_some(std::chrono::milliseconds(100))) {
    if (std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error("the program did not end within the time limit");
    }
  }
  int status = 0;
  // The slave can close before the exit status is ready, so waitpid is polled until the same
  // deadline.
  for (;;) {
    const pid_t done = waitpid(child_, &status, WNOHANG);
    if (done == child_) break;
    if (done < 0 || std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error("the program did not end within the time limit");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Keeps the destructor from signalling a process id that the system may have reused.
  child_ = -1;
  return ProcessEnd::from_wait_status(status);
}

}  // namespace thermocheck::end_to_end
