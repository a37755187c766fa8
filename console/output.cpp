#include "console/output.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "console/termination.h"
#include "numbers/number_text.h"

namespace thermocheck {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

/// The items of one record, built whole before it is written. An item is placed while its width
/// is less than the room left; one that does not fit is cut to that room less one column.
class RecordItems {
 public:
  void add(std::string_view item) {
    if (room_ <= 1) return;
    const std::size_t width = std::min(item.size(), room_ - 1);
    std::copy_n(item.begin(), width, chars_.begin() + static_cast<std::ptrdiff_t>(length_));
    length_ += width;
    room_ -= width;
  }
  std::string_view view() const { return {chars_.data(), length_}; }

 private:
  std::array<char, kLineRoom> chars_{};
  std::size_t length_ = 0;
  std::size_t room_ = kLineRoom;
};

}  // namespace

void ConsoleOutput::write_message(std::string_view text) {
  // Every message of the dialogue fits its line and goes out as it is stored, uncopied.
  if (text.size() < kLineRoom) {
    write_record(text);
    return;
  }
  RecordItems items;
  items.add(text);
  write_record(items.view());
}

void ConsoleOutput::write_numbers(std::span<const float> values) {
  RecordItems items;
  bool first = true;
  for (const float value : values) {
    // Every field after the first has one separating blank in front of its 15 columns.
    const std::size_t width = static_cast<std::size_t>(kRealFieldWidth) + (first ? 0 : 1);
    const NumberText text = format_single(value);
    std::array<char, kRealFieldWidth + 1> field{};
    const std::size_t blanks = width - text.view().size();
    std::fill_n(field.begin(), blanks, ' ');
    std::copy(text.view().begin(), text.view().end(),
              field.begin() + static_cast<std::ptrdiff_t>(blanks));
    items.add(std::string_view(field.data(), width));
    first = false;
  }
  write_record(items.view());
}

void ConsoleOutput::write_record(std::string_view items) {
  // The line end in front of a record belongs to the transcript as much as the record: lost, it
  // would join two lines, so it is checked as the record is.
  if (line_end_pending_) write_checked(kLineEnd);
  write_checked(items);
  line_end_pending_ = true;
}

void ConsoleOutput::write_checked(std::string_view bytes) {
  const WriteResult result = device_.write_bytes(Stream::output, bytes);
  if (result.ok()) return;
  termination_.report_write_error(result.error());
}

WriteResult ConsoleOutput::write_line_end() {
  return device_.write_bytes(Stream::output, kLineEnd);
}

void ConsoleOutput::prepare_console_read() {
  // A line end before a read is not reported: the next record, or the stop, meets the same
  // failure.
  if (interactive_ && line_end_pending_) (void)write_line_end();
}

void ConsoleOutput::console_line_consumed() {
  // The terminal echoed the typed line end, so the open line is already ended on the screen.
  if (interactive_) line_end_pending_ = false;
}

// The line ends of the end of the run are handed to the ending, which alone knows whether a
// failure is still worth a report.
WriteResult ConsoleOutput::emit_pending_line_end() {
  return line_end_pending_ ? write_line_end() : WriteResult::done();
}

WriteResult ConsoleOutput::close_console_output() {
  if (!line_end_pending_) return WriteResult::done();
  line_end_pending_ = false;
  return write_line_end();
}

}  // namespace thermocheck
