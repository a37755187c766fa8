// The whole dialogue, started as the program starts it, over a console whose raw calls fail as
// the fuzz input says: interrupted, not ready, short writes, a full device, a reader gone. The
// same run over calls that never fail is the reference. The invariant: with only passing
// faults the run is byte for byte the reference; when a stream failed for good, every byte
// that went out is the reference's, once and in order, and the run either ends with a report
// and status 1, or ends as the reference did with only the closing line end after a report
// lost (a normal stop that loses a byte is reported). The one
// thing a failing console may add: at a terminal, after a failed read, the closing line end
// (CR LF), or its CR alone when standard output fails in the middle of it.
//
// Layout of the fuzz input: byte 0 picks the console (bit 0: standard input and output are
// terminals; bit 1: the UTF-8 device stands above the raw calls); byte 1 is the number of
// input lines; each line is a kind byte and a value byte (see input_line), a raw line followed
// by its bytes; every byte after the lines is the fault of one raw call, in the order of the
// calls (see fault_of).

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checker/answer_key.h"
#include "checker/dialogue.h"
#include "checker/reveal_code.h"
#include "console/console_session.h"
#include "console/report_text.h"
#include "console/termination.h"
#include "device/raw_console_calls_fake.h"
#include "device/utf8_device.h"

namespace {

using thermocheck::IoOperation;
using thermocheck::Stream;
using thermocheck::testing::ProcessExited;
using thermocheck::testing::RawConsoleCallsFake;
using thermocheck::testing::RawFault;
using thermocheck::testing::RetryingConsoleFake;

/// Stops the fuzzer, naming the broken invariant; libFuzzer then saves the input.
void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

/// Reads the fuzz input front to back; past its end every byte is 0.
class FuzzBytes {
 public:
  FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  bool empty() const { return at_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

/// Answers that reach the edges: the number forms, the read reports, and the overflow of the
/// answer check (1e38 against a stored 0.25 or 0.4).
constexpr std::array<std::string_view, 20> kAnswerTexts = {
    "131.4", "0.25",       "1e38", "-1e38", "3.4e38", "1e39", "0",  "-0",    "1.5",     "abc",
    "",      "2147483648", "1,2",  "'1'",   "(1)",    "3*",   "*1", "1e-45", "1.02e-3", "5751"};

float stored_answer(std::int32_t problem, std::uint8_t part) {
  const thermocheck::ProblemEntry& entry = thermocheck::problem_entry(problem);
  return entry.answer_count <= 1 ? entry.single_answer : entry.part_answers[part % 3];
}

std::string text_of(double value) {
  std::array<char, 32> text{};
  const int length = std::snprintf(text.data(), text.size(), "%.9g", value);
  return {text.data(), static_cast<std::size_t>(std::max(length, 0))};
}

/// One typed line, without its line end.
std::string input_line(FuzzBytes& bytes) {
  const std::uint8_t kind = bytes.next();
  const std::uint8_t value = bytes.next();
  const int high = kind >> 3U;
  switch (kind % 8U) {
    case 0:
    case 1:  // a problem of the book
      return std::to_string(1 + (high * 256 + value) % thermocheck::kProblemCount);
    case 2:  // the answer display, of a number in the book or beside it
      return std::to_string(thermocheck::reveal_code) + "\n" + std::to_string(value - 16);
    case 3:  // a stored answer as it is stored
      return text_of(stored_answer(1 + value % thermocheck::kProblemCount, kind));
    case 4:
      return std::string(kAnswerTexts[value % kAnswerTexts.size()]);
    case 5: {  // a stored answer scaled by a power of ten, far up to the overflow
      double scaled = stored_answer(1 + value % thermocheck::kProblemCount, 0);
      for (int i = 0; i < high; ++i) scaled *= 10;
      return text_of(scaled);
    }
    case 6: {  // raw bytes
      std::string raw;
      for (int i = 0; i < value % 24; ++i) raw += static_cast<char>(bytes.next());
      return raw;
    }
    default:
      return "0";
  }
}

/// The fault of one raw call: mostly none; the low four bits pick it, the high four give the
/// bytes of a short write.
RawFault fault_of(std::uint8_t byte) {
  switch (byte % 16U) {
    case 7:
      return RawFault::interrupt();
    case 8:
      return RawFault::block();
    case 9:
      return RawFault::short_by(1 + (byte >> 4U));
    case 10:
      return RawFault::short_by(0);
    case 11:
      return RawFault::fail(ENOSPC);
    case 12:
      return RawFault::fail(EPIPE);
    case 13:
      return RawFault::fail(EFBIG);
    case 14:
      return RawFault::fail(EIO);
    case 15:
      return RawFault::fail(EBADF);
    default:
      return {};
  }
}

struct Run {
  std::string output;
  std::string errors;
  int status = -1;
};

struct Script {
  bool terminal = false;
  bool utf8 = false;
  std::vector<std::string> lines;
  std::vector<RawFault> faults;
};

Run run_program(const Script& script, RawConsoleCallsFake& calls) {
  if (script.terminal) {
    // A terminal hands over one typed line a read.
    for (const std::string& line : script.lines) {
      std::size_t start = 0;
      for (std::size_t end = line.find('\n'); end != std::string::npos;
           start = end + 1, end = line.find('\n', start)) {
        calls.add_input(line.substr(start, end + 1 - start));
      }
      calls.add_input(line.substr(start) + "\n");
    }
  } else {
    std::string file;
    for (const std::string& line : script.lines) file += line + "\n";
    calls.add_input(file);
  }
  for (const RawFault& fault : script.faults) calls.add_fault(fault);
  RetryingConsoleFake device(calls);
  device.set_terminal(Stream::input, script.terminal);
  device.set_terminal(Stream::output, script.terminal);
  thermocheck::Utf8ConsoleDevice translated(device);
  thermocheck::ConsoleDevice& console =
      script.utf8 ? static_cast<thermocheck::ConsoleDevice&>(translated) : device;
  Run run;
  try {
    thermocheck::run_console_program(console, &thermocheck::run_dialogue);
  } catch (const ProcessExited& exited) {
    run.status = exited.status;
  }
  require(run.status >= 0, "the run ends through the exit");
  run.output = calls.written(Stream::output);
  run.errors = calls.written(Stream::error);
  if (!script.faults.empty()) return run;
  // Nothing failed: each transfer is one raw call, and nothing waited.
  require(calls.calls().size() == device.transfers(), "one raw call a transfer");
  return run;
}

bool is_prefix(std::string_view part, std::string_view whole) { return whole.starts_with(part); }

std::string write_report(int error) {
  const int number = error == ENOSPC || error == EFBIG ? 6422 : 6421;
  return std::string(thermocheck::io_error_report(IoOperation::write, number).view());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzBytes bytes(data, size);
  Script script;
  const std::uint8_t mode = bytes.next();
  script.terminal = (mode & 1U) != 0;
  script.utf8 = (mode & 2U) != 0;
  const std::uint8_t line_count = bytes.next();
  for (int i = 0; i < line_count && !bytes.empty(); ++i) script.lines.push_back(input_line(bytes));
  while (!bytes.empty()) script.faults.push_back(fault_of(bytes.next()));

  RawConsoleCallsFake reference_calls;
  Script fault_free = script;
  fault_free.faults.clear();
  const Run reference = run_program(fault_free, reference_calls);
  RawConsoleCallsFake calls;
  const Run run = run_program(script, calls);

  const int output_failure = calls.failure(Stream::output);
  const int input_failure = calls.failure(Stream::input);
  const bool errors_failed = calls.failure(Stream::error) != 0;
  if (output_failure == 0 && input_failure == 0 && !errors_failed) {
    require(run.output == reference.output, "passing faults leave the transcript as it is");
    require(run.errors == reference.errors, "passing faults leave the report as it is");
    require(run.status == reference.status, "passing faults leave the status as it is");
    return 0;
  }
  // A report written to a standard error that failed may be cut or missing.
  const auto same_report = [&](std::string_view expected) {
    return errors_failed ? is_prefix(run.errors, expected) : run.errors == expected;
  };
  // Ended as the reference did: only the writes nobody looks at may be lost, the line ends
  // after a report. A normal stop looks at every byte it writes, so status 0 means the whole
  // transcript.
  const std::string_view output = run.output;
  const std::size_t unchecked = reference.status == 0 ? 0 : 4;
  const bool as_reference = run.status == reference.status && same_report(reference.errors) &&
                            is_prefix(output, reference.output) &&
                            output.size() + unchecked >= reference.output.size();
  // Ended with the failed stream's report: what went out is the reference's up to the failure.
  const bool read_reported =
      input_failure != 0 &&
      same_report(thermocheck::io_error_report(IoOperation::read, 6500).view());
  const bool write_reported = output_failure != 0 && same_report(write_report(output_failure));
  // At a terminal a failed read leaves open the line end the read started, so the closing step
  // writes one more; when standard output fails part-way through that one, only its CR went
  // out. Nothing else may follow the reference's bytes.
  const auto closing_line_end_after_failed_read = [&] {
    if (!script.terminal || !read_reported) return false;
    std::string_view before = output;
    if (output.ends_with("\r\n")) {
      before.remove_suffix(2);
    } else if (output_failure != 0 && output.ends_with('\r')) {
      before.remove_suffix(1);
    } else {
      return false;
    }
    return before.ends_with("\r\n") && is_prefix(before, reference.output);
  };
  const bool with_report =
      run.status == thermocheck::kExitIoError && (read_reported || write_reported) &&
      (is_prefix(output, reference.output) || closing_line_end_after_failed_read());
  require(as_reference || with_report,
          "every byte that went out is the reference's, once and in order, and the run ends "
          "with the report of the failed stream or loses only unchecked last writes");
  return 0;
}
