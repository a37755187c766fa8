/*
 * Replays a program's terminal output on a model of rows and a cursor, then reads the text back
 * from it. The main loop splits the bytes into control sequences, CR, LF and whole UTF-8
 * characters, and each piece moves the cursor or changes a cell. Every row keeps its cells apart
 * from the farthest column reached, since the cursor can pass columns where nothing was drawn.
 * Input that ends in the middle of a piece stops the replay quietly, while a piece outside the
 * model throws.
 */
#include "tests/rendered_screen.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace thermocheck::end_to_end {
namespace {

/// Rows of character cells (each the UTF-8 bytes of one character) and a cursor.
class Screen {
 public:
  void put(std::string_view character) {
    Row& row = current();
    // Columns the cursor skipped have no cells yet and become blanks: x put at column 21 of an
    // empty row makes 22 cells.
    if (row.cells.size() <= column_) row.cells.resize(column_ + 1, " ");
    row.cells[column_] = character;
    ++column_;
    reach();
  }
  void carriage_return() { column_ = 0; }
  // Only the row changes; the column is kept until a carriage return. The new row is created at
  // once, so a final line feed shows in the text as a trailing CR LF.
  void line_feed() {
    ++row_;
    current();
  }
  void forward(std::size_t columns) {
    column_ += columns;
    reach();
  }
  void erase_to_end() {
    Row& row = current();
    if (row.cells.size() > column_) row.cells.resize(column_);
    // The extent shrinks with the cells: with "abcdef" and the cursor at column 2 it drops from 6
    // to 2, and the row reads "ab".
    row.extent = column_;
  }

  std::string text() const {
    std::string text;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      if (r > 0) text += "\r\n";
      const Row& row = rows_[r];
      // The extent can exceed the cells after a cursor move, and the difference is drawn as
      // blanks.
      for (std::size_t c = 0; c < row.extent; ++c)
        text += c < row.cells.size() ? row.cells[c] : " ";
    }
    return text;
  }

 private:
  struct Row {
    std::vector<std::string> cells;
    std::size_t extent = 0;  ///< the farthest column reached
  };

  Row& current() {
    if (rows_.size() <= row_) rows_.resize(row_ + 1);
    return rows_[row_];
  }
  void reach() {
    Row& row = current();
    row.extent = std::max(row.extent, column_);
  }

  std::vector<Row> rows_{1};
  std::size_t row_ = 0;
  std::size_t column_ = 0;
};

[[noreturn]] void unknown(std::string_view what) {
  throw std::invalid_argument("the screen model does not know " + std::string(what));
}

/// Applies the control sequence ESC [ `body`.
void apply_sequence(std::string_view body, Screen& screen) {
  if (body == "?25l" || body == "?25h") return;  // the cursor hidden or shown
  if (body == "K" || body == "0K") {
    screen.erase_to_end();
    return;
  }
  if (body.ends_with('C')) {
    // A sequence without digits moves one column.
    std::size_t columns = 1;
    const std::string_view digits = body.substr(0, body.size() - 1);
    if (!digits.empty()) {
      const auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), columns);
      // Digits must fill the whole parameter; a body such as "2;3C" stops at the semicolon and is
      // rejected.
      if (error != std::errc{} || end != digits.data() + digits.size())
        unknown("ESC [" + std::string(body));
    }
    screen.forward(columns);
    return;
  }
  unknown("ESC [" + std::string(body));
}

/// The length of the UTF-8 sequence that starts with `lead`.
std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  unknown("a byte that starts no UTF-8 character");
}

}  // namespace

std::string rendered_screen(std::string_view output) {
  Screen screen;
  std::size_t i = 0;
  while (i < output.size()) {
    // Unsigned, as a plain char may be negative for bytes from 0x80 up and would then pass for a
    // control byte.
    const auto byte = static_cast<unsigned char>(output[i]);
    if (byte == 0x1B) {
      if (i + 1 == output.size()) break;
      if (output[i + 1] != '[') unknown("an escape sequence that is not ESC [");
      // Parameter bytes, then one final byte from @ to ~.
      std::size_t end = i + 2;
      while (end < output.size() && (output[end] < 0x40 || output[end] > 0x7E)) ++end;
      if (end == output.size()) break;
      // The body includes the final byte: for ESC [ 2 1 C at i = 0, end is 4 and the three
      // characters "21C" are passed.
      apply_sequence(output.substr(i + 2, end - i - 1), screen);
      i = end + 1;
    } else if (byte == '\r') {
      screen.carriage_return();
      ++i;
    } else if (byte == '\n') {
      screen.line_feed();
      ++i;
    } else if (byte < 0x20 || byte == 0x7F) {
      unknown("the control byte " + std::to_string(byte));
    } else {
      const std::size_t length = sequence_length(byte);
      if (i + length > output.size()) break;
      screen.put(output.substr(i, length));
      i += length;
    }
  }
  return screen.text();
}

}  // namespace thermocheck::end_to_end
