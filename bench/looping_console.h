#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

#include "device/console_device.h"

namespace thermocheck::bench {

/// A console whose input is one text repeated for ever, so that a benchmark loop never runs
/// out of input and never pays for scripting it. Reads are served like a redirected file (as
/// much as the buffer holds) or like a terminal (one line of the text per read); writes are
/// counted and dropped. The exit is not expected: a benchmark that reaches it is broken.
class LoopingConsole final : public ConsoleDevice {
 public:
  /// `text` must end with LF and outlive the console; `terminal` makes every read return
  /// exactly one of its lines.
  LoopingConsole(std::string_view text, bool terminal) : text_(text), terminal_(terminal) {}

  TransferResult read_input(std::span<char> buffer, InputSource /*source*/) override {
    // A file fills the whole buffer, running on into the next copy of the text; a terminal
    // returns the rest of the current line.
    const std::size_t count =
        terminal_ ? std::min(buffer.size(), text_.find('\n', position_) + 1 - position_)
                  : buffer.size();
    for (std::size_t done = 0; done < count;) {
      const std::size_t piece = std::min(count - done, text_.size() - position_);
      std::copy_n(text_.begin() + static_cast<std::ptrdiff_t>(position_), piece,
                  buffer.begin() + static_cast<std::ptrdiff_t>(done));
      done += piece;
      position_ = position_ + piece == text_.size() ? 0 : position_ + piece;
    }
    ++reads_;
    return {static_cast<long>(count), 0};
  }
  WriteResult write_bytes(Stream /*stream*/, std::string_view /*bytes*/) override {
    ++writes_;
    return WriteResult::done();
  }
  bool is_terminal(Stream /*stream*/) override { return terminal_; }

  std::size_t reads() const { return reads_; }
  std::size_t writes() const { return writes_; }

 private:
  void end_process(int status) override { throw status; }

  std::string_view text_;
  bool terminal_;
  std::size_t position_ = 0;
  std::size_t reads_ = 0;
  std::size_t writes_ = 0;
};

}  // namespace thermocheck::bench
