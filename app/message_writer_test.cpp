/*
 * Runs the writer against a fake device that records each write call and can be told to fail. The
 * tests compare what the calls were given with what got through, which shows both how pieces are
 * gathered and where a failure stops the message.
 */
#include "app/message_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "device/console_device_fake.h"

namespace thermocheck {
namespace {

using testing::ConsoleDeviceFake;
using testing::WriteCall;

/// The bytes each write call to standard output was given.
std::vector<std::string> calls_of(const ConsoleDeviceFake& device) {
  std::vector<std::string> calls;
  for (const WriteCall& call : device.writes()) {
    EXPECT_EQ(call.stream, Stream::output);
    calls.push_back(call.bytes);
  }
  return calls;
}

TEST(MessageWriterTest, WritesInOneCallOrNamesTheFailure) {
  const struct {
    const char* rule;
    std::size_t sent;  ///< bytes that go out before the write fails
    int error;         ///< the write's failure; 0: it goes out whole
    std::string written;
  } cases[] = {
      {"the pieces go out in one write", 0, 0, "Usage\nmore\n"},
      {"a failed write ends the message", 0, ENOSPC, ""},
      {"a write that fails part-way keeps its own failure", 6, EPIPE, "Usage\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    ConsoleDeviceFake device;
    if (c.error != 0) device.fail_write_after(Stream::output, c.sent, c.error);
    MessageWriter writer(device, Stream::output);
    writer.add("Usage\n");
    writer.add("more\n");
    const WriteResult written = writer.finish();
    EXPECT_EQ(written.ok(), c.error == 0);
    EXPECT_EQ(written.error(), c.error);
    // The failing call is still recorded with all 11 bytes it was handed; only written() shows
    // that 6 went out.
    EXPECT_EQ(calls_of(device), std::vector<std::string>{"Usage\nmore\n"});
    EXPECT_EQ(device.written(Stream::output), c.written);
  }
}

TEST(MessageWriterTest, TextBeyondTheBufferGoesOutInOrderInFullBuffers) {
  std::string text;
  // Running numbers make a lost, repeated or swapped block visible. The text ends at 4200 bytes,
  // so it needs two writes.
  for (std::size_t i = 0; text.size() < MessageWriter::kCapacity + 100; ++i) {
    text += std::to_string(i) + ' ';
  }
  ConsoleDeviceFake device;
  MessageWriter writer(device, Stream::output);
  // The second piece meets a partly filled buffer and is split: 4086 bytes fill it, 104 wait for
  // finish().
  writer.add(text.substr(0, 10));
  writer.add(text.substr(10));
  EXPECT_TRUE(writer.finish().ok());
  EXPECT_EQ(device.written(Stream::output), text);
  const std::vector<std::string> calls = calls_of(device);
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_EQ(calls[0].size(), MessageWriter::kCapacity);
}

TEST(MessageWriterTest, NothingAfterAFailureIsWritten) {
  ConsoleDeviceFake device;
  device.fail_writes(Stream::output, EBADF);
  MessageWriter writer(device, Stream::output);
  // Exactly one full buffer is only gathered. The next add() triggers the failing write, drops its
  // own text, and finish() returns the kept error without writing again.
  writer.add(std::string(MessageWriter::kCapacity, 'a'));
  writer.add("after");
  EXPECT_EQ(writer.finish().error(), EBADF);
  EXPECT_EQ(calls_of(device).size(), 1U);
}

}  // namespace
}  // namespace thermocheck
