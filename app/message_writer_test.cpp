#include "app/message_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace thermocheck {
namespace {

/// What one write call does: takes `count` bytes (all of them when negative), or fails with
/// `error`.
struct WriteOutcome {
  long count = -1;
  int error = 0;
};

/// A standard output whose write calls follow a script; once it runs out, every write takes all.
class ScriptedOutput final : public ConsoleDevice {
 public:
  explicit ScriptedOutput(std::vector<WriteOutcome> script)
      : script_(script.begin(), script.end()) {}

  TransferResult read_input(std::span<char> /*buffer*/, InputSource /*source*/) override {
    return {0, 0};
  }
  TransferResult write_bytes(Stream stream, std::string_view bytes) override {
    EXPECT_EQ(stream, Stream::output);
    calls.emplace_back(bytes);
    WriteOutcome outcome;
    if (!script_.empty()) {
      outcome = script_.front();
      script_.pop_front();
    }
    if (outcome.error != 0) return {-1, outcome.error};
    const std::size_t taken =
        outcome.count < 0 ? bytes.size() : static_cast<std::size_t>(outcome.count);
    written += bytes.substr(0, taken);
    return {static_cast<long>(taken), 0};
  }
  bool is_terminal(Stream /*stream*/) override { return false; }

  std::vector<std::string> calls;  ///< the bytes each write call was given
  std::string written;             ///< the bytes taken, in order

 private:
  void end_process(int /*status*/) override { ADD_FAILURE() << "a message never exits"; }

  std::deque<WriteOutcome> script_;
};

TEST(MessageWriterTest, WritesInOneCallOrNamesTheFailure) {
  const struct {
    const char* rule;
    std::vector<WriteOutcome> script;
    std::vector<std::string> calls;
    std::string written;
    int error;
  } cases[] = {
      {"the pieces go out in one write", {}, {"Usage\nmore\n"}, "Usage\nmore\n", 0},
      {"a failed write ends the message", {{.error = ENOSPC}}, {"Usage\nmore\n"}, "", ENOSPC},
      {"a short write is a device that cannot take the rest",
       {{.count = 6}},
       {"Usage\nmore\n"},
       "Usage\n",
       ENOSPC},
      {"a write that takes nothing cannot be completed",
       {{.count = 0}},
       {"Usage\nmore\n"},
       "",
       ENOSPC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    ScriptedOutput device(c.script);
    MessageWriter writer(device, Stream::output);
    writer.add("Usage\n");
    writer.add("more\n");
    EXPECT_EQ(writer.finish(), c.error);
    EXPECT_EQ(device.calls, c.calls);
    EXPECT_EQ(device.written, c.written);
  }
}

TEST(MessageWriterTest, TextBeyondTheBufferGoesOutInOrderInFullBuffers) {
  std::string text;
  for (std::size_t i = 0; text.size() < MessageWriter::kCapacity + 100; ++i) {
    text += std::to_string(i) + ' ';
  }
  ScriptedOutput device({});
  MessageWriter writer(device, Stream::output);
  writer.add(text.substr(0, 10));
  writer.add(text.substr(10));
  EXPECT_EQ(writer.finish(), 0);
  EXPECT_EQ(device.written, text);
  ASSERT_EQ(device.calls.size(), 2U);
  EXPECT_EQ(device.calls[0].size(), MessageWriter::kCapacity);
}

TEST(MessageWriterTest, NothingAfterAFailureIsWritten) {
  ScriptedOutput device({WriteOutcome{.error = EBADF}});
  MessageWriter writer(device, Stream::output);
  writer.add(std::string(MessageWriter::kCapacity, 'a'));
  writer.add("after");
  EXPECT_EQ(writer.finish(), EBADF);
  EXPECT_EQ(device.calls.size(), 1U);
}

}  // namespace
}  // namespace thermocheck
