#include "console/line_buffer.h"

#include <algorithm>
#include <span>

#include "console/io_error_numbers.h"
#include "console/termination.h"

namespace thermocheck {

namespace {

constexpr char kEndOfInputMark = '\x1A';  // Ctrl-Z

/// Filler that some sources leave after the last line; it never counts as input.
constexpr bool is_trailing_filler(char c) { return c == kEndOfInputMark || c == '\0'; }

}  // namespace

char InputLineBuffer::take() {
  if (empty()) refill();
  return bytes_[position_++];
}

char InputLineBuffer::look() {
  if (empty()) refill();
  return bytes_[position_];
}

std::size_t InputLineBuffer::receive_record() {
  std::size_t received = 0;
  for (;;) {
    const std::span<char> room(bytes_.data() + received, bytes_.size() - received);
    const TransferResult result = device_.read_input(room, source_);
    if (result.count < 0) {
      if (received == 0) fail(kReadFailed);
      // What came before the failure is read as if the input had ended there, and the failure
      // is reported when the next record is wanted: every line before it is read as it was
      // before this record began to come in pieces.
      held_ending_ = kReadFailed;
      return received;
    }
    const std::size_t got = std::min(static_cast<std::size_t>(result.count), room.size());
    if (got == 0) {
      // The input has ended: the record is what came before, and the next record reads no
      // more.
      if (received > 0) held_ending_ = kEndOfInput;
      return received;
    }
    received += got;
    // A terminal hands over a whole typed line per read; from a file or a pipe a short read
    // that ends inside a line is only as far as the writer has come.
    if (terminal_input() || received == bytes_.size() || bytes_[received - 1] == '\n') {
      return received;
    }
  }
}

void InputLineBuffer::refill() {
  if (held_ending_ != 0) fail(held_ending_);
  std::size_t taken = receive_record();
  while (taken > 0 && is_trailing_filler(bytes_[taken - 1])) --taken;
  if (taken == 0 && line_open_) {
    // The last line filled the previous record exactly and had no line end: it is still a
    // whole line, so its line end comes first and the next record meets the end of the input.
    bytes_[0] = '\n';
    count_ = 1;
    position_ = 0;
    line_open_ = false;
    return;
  }
  if (taken == 0) fail(kEndOfInput);

  const bool ends_with_line_feed = bytes_[taken - 1] == '\n';
  // A terminal hands over a whole typed line per read, so a full buffer without its line feed
  // means the line did not fit. From a file the line simply goes on in the next record.
  if (terminal_input() && taken == bytes_.size() && !ends_with_line_feed) {
    fail(kTerminalLineTooLong);
  }
  // Only the third byte from the end of the record is the end mark. A console line ends with
  // CR LF, so there it is Ctrl-Z typed last on its line; where lines end with LF alone it is a
  // line of Ctrl-Z and one more character (a Ctrl-Z just before the LF stays an ordinary
  // character), and in a full record without a line end it is byte 130.
  if (taken >= 3 && bytes_[taken - 3] == kEndOfInputMark) fail(kEndOfInput);

  count_ = taken;
  position_ = 0;
  // A last line without its line end is still a whole line.
  if (taken < bytes_.size() && !ends_with_line_feed) bytes_[count_++] = '\n';
  line_open_ = taken == bytes_.size() && !ends_with_line_feed;
}

void InputLineBuffer::fail(int number) { termination_.report_io_error(IoOperation::read, number); }

}  // namespace thermocheck
