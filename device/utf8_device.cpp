#include "device/utf8_device.h"

#include <algorithm>

#include "text/cp866_table.h"

namespace thermocheck {

TransferResult Utf8ConsoleDevice::read_input(std::span<char> buffer, InputSource source) {
  if (!streams_.input) return inner_.read_input(buffer, source);
  std::size_t count = 0;
  const auto deliver = [&](const Utf8Decoder::Characters& decoded) {
    for (std::size_t i = 0; i < decoded.count; ++i) {
      if (count < buffer.size()) {
        buffer[count++] = decoded.chars[i];
      } else {
        held_ = decoded.chars[i];
      }
    }
  };
  if (held_ && !buffer.empty()) {
    buffer[count++] = *held_;
    held_.reset();
  }
  // A terminal hands over one typed line a read; a file fills the whole buffer.
  const auto line_delivered = [&] {
    return source == InputSource::terminal && count > 0 && buffer[count - 1] == '\n';
  };
  while (count < buffer.size() && !line_delivered()) {
    // One byte at most for each character still missing, so the source is never read beyond
    // what the same characters in CP866 would take.
    const std::size_t asked = std::min(buffer.size() - count, raw_.size());
    const TransferResult result = inner_.read_input(std::span(raw_.data(), asked), source);
    if (result.count < 0) {
      // The failure comes back with the next read, once what was decoded is handed over.
      if (count == 0) return result;
      break;
    }
    if (result.count == 0) {
      deliver(decoder_.finish());
      break;
    }
    const auto got = static_cast<std::size_t>(result.count);
    for (std::size_t i = 0; i < got; ++i)
      deliver(decoder_.feed(static_cast<unsigned char>(raw_[i])));
    // A short read is all the source has for now; but where it ends inside a character, or
    // brought nothing whole, the rest of that character is still to come.
    if (got < asked && count > 0 && !decoder_.inside_sequence()) break;
  }
  return {static_cast<long>(count), 0};
}

WriteResult Utf8ConsoleDevice::write_bytes(Stream stream, std::string_view bytes) {
  if (stream == Stream::error || !streams_.output) return inner_.write_bytes(stream, bytes);
  // Records are far shorter than a chunk, so one write call stays one write call, an empty
  // one included.
  std::size_t written = 0;
  do {
    // The chunk as a view of its own: substr would bring its range check's exception along.
    const WriteResult result = write_translated(
        std::string_view(bytes.data() + written, std::min(kWriteChunk, bytes.size() - written)));
    // A failure stops the write wherever it comes, so that the caller sees it.
    if (!result.ok()) return result;
    written += kWriteChunk;
  } while (written < bytes.size());
  return WriteResult::done();
}

WriteResult Utf8ConsoleDevice::write_translated(std::string_view bytes) {
  std::size_t length = 0;
  for (const char c : bytes) {
    const Utf8Sequence& sequence = kCp866AsUtf8[static_cast<unsigned char>(c)];
    std::copy_n(sequence.bytes.begin(), sequence.length,
                encoded_.begin() + static_cast<std::ptrdiff_t>(length));
    length += sequence.length;
  }
  return inner_.write_bytes(Stream::output, {encoded_.data(), length});
}

}  // namespace thermocheck
