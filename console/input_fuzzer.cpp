// Arbitrary bytes as console input, read by integer and real requests at a terminal and from a
// file, with a prompt record before each request. The run must end only with one of the read
// reports, every stored real must be finite, and the line state must be the one the mode gives.
//
// Layout of the fuzz input: the first byte picks the mode (bit 0: terminal; bits 1-2: integer
// requests, real requests, or both in turn); then reads, each a length byte followed by that
// many bytes (length byte 255: a failing read; otherwise its value modulo 133, 0 being the end
// of the input). What is left after the last whole read is one more read.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/fake_console.h"
#include "console/input.h"
#include "console/output.h"
#include "console/report_text.h"
#include "console/termination.h"

namespace {

using thermocheck::ConsoleInput;
using thermocheck::ConsoleOutput;
using thermocheck::IoOperation;
using thermocheck::Stream;
using thermocheck::Termination;
using thermocheck::testing::FakeConsole;
using thermocheck::testing::ProcessExited;

constexpr int kRequestLimit = 64;
constexpr std::uint8_t kFailingRead = 255;
constexpr std::string_view kPrompt = " ?";

/// Stops the fuzzer, naming the broken invariant; libFuzzer then saves the input.
void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

enum class Requests { integers, reals, alternating };

bool is_read_report(std::string_view report) {
  constexpr int kReadErrors[] = {6100, 6101, 6102, 6103, 6104, 6302, 6303,
                                 6407, 6500, 6501, 6502, 6503, 6504};
  return std::ranges::any_of(kReadErrors, [report](int number) {
    return report == thermocheck::io_error_report(IoOperation::read, number).view();
  });
}

void script_reads(FakeConsole& device, const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t length_byte = data[at++];
    if (length_byte == kFailingRead) {
      device.add_read_failure(EIO);
      continue;
    }
    std::size_t length = length_byte % (thermocheck::kConsoleRecordSize + 1);
    if (length > size - at) length = size - at;
    device.add_input(std::string(reinterpret_cast<const char*>(data + at), length));
    at += length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool terminal = (data[0] & 1U) != 0;
  const auto requests = static_cast<Requests>((data[0] >> 1U) % 3U);

  FakeConsole device;
  device.set_terminal(Stream::input, terminal);
  device.set_terminal(Stream::output, terminal);
  script_reads(device, data + 1, size - 1);

  const bool terminal_input = device.is_terminal(Stream::input);
  const bool interactive = terminal_input && device.is_terminal(Stream::output);
  Termination termination(device);
  ConsoleOutput output(device, termination, interactive);
  ConsoleInput input(device, output, termination, terminal_input);
  termination.register_closing_step(output);

  std::int32_t integer = 0;
  float real = 0;
  int done = 0;
  bool ended = false;
  try {
    for (; done < kRequestLimit; ++done) {
      output.write_message(kPrompt);
      const bool read_real =
          requests == Requests::reals || (requests == Requests::alternating && done % 2 == 1);
      if (read_real) {
        input.read_real(real);
        require(std::isfinite(real), "a stored real is finite");
      } else {
        input.read_integer(integer);
      }
      // At a terminal every returned request has consumed its line end; from a file the
      // prompt's line end is still held back.
      require(output.line_end_pending() == !interactive, "line state after a request");
    }
    require(device.written(Stream::error).empty(), "no report without an ending");
  } catch (const ProcessExited& exited) {
    ended = true;
    require(exited.status == thermocheck::kExitIoError, "an input error exits with status 1");
    require(is_read_report(device.written(Stream::error)), "exactly one read report");
    require(!output.line_end_pending(), "the closing step ran");
  }

  for (const std::size_t read_size : device.read_sizes()) {
    require(read_size == thermocheck::kConsoleRecordSize, "every read offers 132 bytes");
  }
  // The prompts are the only records. From a file each one's line end is written in front of
  // the next, and by the closing step after the last; at a terminal each read ends the prompt's
  // line at once, and the closing step adds one more only if the failed read took no line end.
  const int records = ended ? done + 1 : kRequestLimit;
  std::string expected;
  for (int record = 0; record < records; ++record) {
    if (interactive) {
      expected += std::string(kPrompt) + "\r\n";
    } else {
      expected += (record > 0 ? "\r\n" : "") + std::string(kPrompt);
    }
  }
  const std::string written = device.written(Stream::output);
  if (interactive) {
    require(written == expected || (ended && written == expected + "\r\n"),
            "at a terminal a read writes only the held-back line end");
  } else {
    require(written == (ended ? expected + "\r\n" : expected), "reads from a file write nothing");
  }
  return 0;
}
