#pragma once

#include <span>
#include <string_view>

#include "console/termination.h"
#include "device/console_device.h"

namespace thermocheck {

/// Columns available to the items of one record, after its line-advance code.
inline constexpr int kLineRoom = 79;
/// Field width of one single-precision number in a number record.
inline constexpr int kRealFieldWidth = 15;

/// Writes the dialogue's records to standard output, one line each, and holds every line end
/// back until the next record, the next read at a terminal or the end of the run.
class ConsoleOutput final : public ClosingStep {
 public:
  /// `interactive`: standard input and standard output are both terminals, so reads and
  /// records share one line state.
  ConsoleOutput(ConsoleDevice& device, Termination& termination, bool interactive)
      : device_(device), termination_(termination), interactive_(interactive) {}

  /// One record holding `text` exactly as given (CP866 bytes).
  void write_message(std::string_view text);
  /// One record of number fields, 15 columns for the first and 16 for each later value.
  void write_numbers(std::span<const float> values);

  /// Start of a console read: at a terminal an open line gets its line end now.
  void prepare_console_read();
  /// A read consumed a typed line end: at a terminal the open line is already ended.
  void console_line_consumed();
  WriteResult emit_pending_line_end() override;
  WriteResult close_console_output() override;

  bool line_end_pending() const { return line_end_pending_; }

 private:
  void write_record(std::string_view items);
  /// Writes `bytes` of a record whole, or ends the run with the write report.
  void write_checked(std::string_view bytes);
  WriteResult write_line_end();

  ConsoleDevice& device_;
  Termination& termination_;
  const bool interactive_;
  bool line_end_pending_ = false;
};

}  // namespace thermocheck
