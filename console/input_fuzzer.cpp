// Arbitrary bytes as console input, read by integer and real requests at a terminal and from a
// file, with a prompt record before each request. The run must end only with one of the read
// reports, every stored real must be finite, and the line state must be the one the mode gives.
//
// With the UTF-8 device in between, the same holds for the decoded input, and a file read in
// UTF-8 must give exactly what its decoded text gives in CP866: the same records, report,
// status and values.
//
// Layout of the fuzz input: the first byte picks the mode (bit 0: terminal; bits 1-2: integer
// requests, real requests, or both in turn; bit 3: the input is UTF-8); then reads, each a
// length byte followed by that many bytes (length byte 255: a failing read; otherwise its value
// modulo 133, 0 being the end of the input). What is left after the last whole read is one
// more read.

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_session.h"
#include "console/report_text.h"
#include "device/console_device_fake.h"
#include "device/utf8_device.h"
#include "text/utf8_decoder.h"

namespace {

using thermocheck::ConsoleInput;
using thermocheck::ConsoleOutput;
using thermocheck::IoOperation;
using thermocheck::Stream;
using thermocheck::Utf8ConsoleDevice;
using thermocheck::testing::ConsoleDeviceFake;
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

void script_reads(ConsoleDeviceFake& device, const std::uint8_t* data, std::size_t size) {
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

/// How one session ended and what it left.
struct Session {
  std::string output;
  std::string errors;
  bool ended = false;
  int status = 0;
  std::vector<float> values;  ///< every value stored, in order (integers converted exactly)
};

/// The prompts and requests on `console`, whose reads and writes end up in `device`.
Session run_session(thermocheck::ConsoleDevice& console, ConsoleDeviceFake& device, bool terminal,
                    Requests requests) {
  device.set_terminal(Stream::input, terminal);
  device.set_terminal(Stream::output, terminal);
  const bool interactive = terminal;
  thermocheck::ConsoleSession console_session(console);
  ConsoleOutput& output = console_session.output();
  ConsoleInput& input = console_session.input();

  Session session;
  std::int32_t integer = 0;
  float real = 0;
  int done = 0;
  try {
    for (; done < kRequestLimit; ++done) {
      output.write_message(kPrompt);
      const bool read_real =
          requests == Requests::reals || (requests == Requests::alternating && done % 2 == 1);
      if (read_real) {
        input.read_real(real);
        require(std::isfinite(real), "a stored real is finite");
        session.values.push_back(real);
      } else {
        input.read_integer(integer);
        session.values.push_back(static_cast<float>(integer));
      }
      // At a terminal every returned request has consumed its line end; from a file the
      // prompt's line end is still held back.
      require(output.line_end_pending() == !interactive, "line state after a request");
    }
    require(device.written(Stream::error).empty(), "no report without an ending");
  } catch (const ProcessExited& exited) {
    session.ended = true;
    session.status = exited.status;
    require(exited.status == thermocheck::kExitIoError, "an input error exits with status 1");
    require(is_read_report(device.written(Stream::error)), "exactly one read report");
    require(!output.line_end_pending(), "the closing step ran");
  }

  // The prompts are the only records. From a file each one's line end is written in front of
  // the next, and by the closing step after the last; at a terminal each read ends the prompt's
  // line at once, and the closing step adds one more only if the failed read took no line end.
  const int records = session.ended ? done + 1 : kRequestLimit;
  std::string expected;
  for (int record = 0; record < records; ++record) {
    if (interactive) {
      expected += std::string(kPrompt) + "\r\n";
    } else {
      expected += (record > 0 ? "\r\n" : "") + std::string(kPrompt);
    }
  }
  session.output = device.written(Stream::output);
  session.errors = device.written(Stream::error);
  if (interactive) {
    require(session.output == expected || (session.ended && session.output == expected + "\r\n"),
            "at a terminal a read writes only the held-back line end");
  } else {
    require(session.output == (session.ended ? expected + "\r\n" : expected),
            "reads from a file write nothing");
  }
  return session;
}

/// The whole input decoded at once, as CP866.
std::string decoded(std::string_view utf8) {
  thermocheck::Utf8Decoder decoder;
  std::string out;
  const auto append = [&out](const thermocheck::Utf8Decoder::Characters& c) {
    out.append(c.chars.data(), c.count);
  };
  for (const char byte : utf8) append(decoder.feed(static_cast<unsigned char>(byte)));
  append(decoder.finish());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool terminal = (data[0] & 1U) != 0;
  const auto requests = static_cast<Requests>((data[0] >> 1U) % 3U);
  const bool utf8 = (data[0] & 8U) != 0;

  ConsoleDeviceFake device;
  script_reads(device, data + 1, size - 1);
  if (!utf8) {
    (void)run_session(device, device, terminal, requests);
    require(device.reads_offered_room_left(),
            "every read offers 132 bytes, or the rest of a record that came short inside a line");
    return 0;
  }

  Utf8ConsoleDevice translated(device);
  (void)run_session(translated, device, terminal, requests);
  for (const std::size_t read_size : device.read_sizes()) {
    require(read_size <= thermocheck::kConsoleRecordSize, "no read asks for more than 132 bytes");
  }
  if (terminal) return 0;

  // A file: all of the input in one piece, through the UTF-8 device, against its decoded text
  // in CP866.
  const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  ConsoleDeviceFake utf8_file;
  utf8_file.add_input(file);
  Utf8ConsoleDevice utf8_console(utf8_file);
  const Session from_utf8 = run_session(utf8_console, utf8_file, false, requests);
  ConsoleDeviceFake cp866_file;
  cp866_file.add_input(decoded(file));
  const Session from_cp866 = run_session(cp866_file, cp866_file, false, requests);
  require(from_utf8.output == from_cp866.output && from_utf8.errors == from_cp866.errors &&
              from_utf8.status == from_cp866.status,
          "a UTF-8 file ends as its CP866 text does");
  require(
      from_utf8.values.size() == from_cp866.values.size() &&
          std::equal(from_utf8.values.begin(), from_utf8.values.end(), from_cp866.values.begin(),
                     [](float a, float b) {
                       return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
                     }),
      "a UTF-8 file gives the values its CP866 text gives");
  return 0;
}
