/*
 * Drives read_when_ready and write_whole against a scripted RawConsoleCallsFake and checks both
 * what they return and the exact raw calls they make. A table row queues faults, runs one read or
 * one write, and compares the result, the bytes moved and the call sequence rendered by
 * call_pattern. The sequence matters because a needless retry or a skipped wait could still
 * deliver the right bytes. Two further tests cover transfers where a count of 0 is a normal
 * outcome: an empty write and the end of the input.
 */
#include "device/transfer_rules.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "device/raw_console_calls_fake.h"

namespace thermocheck {
namespace {

using testing::RawConsoleCallsFake;
using testing::RawFault;

/// The raw calls made, in order: "r132" a read of 132 bytes, "w10" a write of 10, "p" a wait.
std::string call_pattern(const RawConsoleCallsFake& calls) {
  std::string pattern;
  for (const RawConsoleCallsFake::Call& call : calls.calls()) {
    // The separator goes in front of a call unless it is the first, so the pattern has no trailing
    // space and compares exactly with the table's strings.
    if (!pattern.empty()) pattern += ' ';
    switch (call.kind) {
      case RawConsoleCallsFake::Call::Kind::read:
        pattern += 'r';
        pattern += std::to_string(call.size);
        break;
      case RawConsoleCallsFake::Call::Kind::write:
        pattern += 'w';
        pattern += std::to_string(call.size);
        break;
      case RawConsoleCallsFake::Call::Kind::wait:
        pattern += 'p';
        break;
    }
  }
  return pattern;
}

struct TransferCase {
  const char* name;
  bool read;  ///< a read of 132 bytes from an input "12\n"; else a write of "0123456789"
  std::vector<RawFault> faults;
  TransferResult result;  ///< a write's count is 0 when it went out whole
  std::string moved;      ///< the bytes read, or the bytes that reached standard output
  // The expected call_pattern; a write's sizes shrink as bytes go out, so "w10 w7" means that 3 of
  // 10 were taken first.
  std::string calls;
};

TEST(TransferRulesTest, TransientConditionsAreWaitedOutAndFailuresPassed) {
  // Faults are used up one per raw call, waits included, so their order must follow the expected
  // calls. In {block, {}, fail(EPIPE)} the first write takes the block, the wait takes the empty
  // fault and succeeds, and the second write fails: "w10 p w10". Without the {} the failure would
  // land on the wait and the pattern would end at "w10 p".
  const std::vector<TransferCase> cases = {
      {"a plain write is one call", false, {}, {0, 0}, "0123456789", "w10"},
      {"an interrupted write is made again",
       false,
       {RawFault::interrupt()},
       {0, 0},
       "0123456789",
       "w10 w10"},
      {"a write that would block waits for the stream",
       false,
       {RawFault::block()},
       {0, 0},
       "0123456789",
       "w10 p w10"},
      {"an interrupted wait is waited again",
       false,
       {RawFault::block(), RawFault::interrupt(), RawFault::interrupt()},
       {0, 0},
       "0123456789",
       "w10 p p p w10"},
      {"a short write goes on with the rest",
       false,
       {RawFault::short_by(3)},
       {0, 0},
       "0123456789",
       "w10 w7"},
      {"short writes of one byte each",
       false,
       {RawFault::short_by(1), RawFault::short_by(1), RawFault::short_by(1)},
       {0, 0},
       "0123456789",
       "w10 w9 w8 w7"},
      {"a short write, then interrupted, then not ready",
       false,
       {RawFault::short_by(4), RawFault::interrupt(), RawFault::block()},
       {0, 0},
       "0123456789",
       "w10 w6 w6 p w6"},
      {"a write that moves nothing waits, as a full Win32 pipe in non-blocking mode asks",
       false,
       {RawFault::short_by(0)},
       {0, 0},
       "0123456789",
       "w10 p w10"},
      {"a full device after part of the bytes",
       false,
       {RawFault::short_by(3), RawFault::fail(ENOSPC)},
       {-1, ENOSPC},
       "012",
       "w10 w7"},
      {"the file size limit at the first byte",
       false,
       {RawFault::fail(EFBIG)},
       {-1, EFBIG},
       "",
       "w10"},
      {"a reader that has gone, after a wait",
       false,
       {RawFault::block(), {}, RawFault::fail(EPIPE)},
       {-1, EPIPE},
       "",
       "w10 p w10"},
      {"a wait that fails stops the write",
       false,
       {RawFault::block(), RawFault::fail(ENOMEM)},
       {-1, ENOMEM},
       "",
       "w10 p"},
      {"a refused write is not made again", false, {RawFault::fail(EBADF)}, {-1, EBADF}, "", "w10"},
      {"a failure the platform gives no errno is still a failure",
       false,
       {RawFault::fail(0)},
       {-1, 0},
       "",
       "w10"},
      {"a plain read is one call", true, {}, {3, 0}, "12\n", "r132"},
      {"an interrupted read is made again",
       true,
       {RawFault::interrupt(), RawFault::interrupt()},
       {3, 0},
       "12\n",
       "r132 r132 r132"},
      {"a read that would block waits for the input",
       true,
       {RawFault::block()},
       {3, 0},
       "12\n",
       "r132 p r132"},
      {"a failed read is not made again", true, {RawFault::fail(EIO)}, {-1, EIO}, "", "r132"},
      {"a failed read after a wait",
       true,
       {RawFault::block(), {}, RawFault::fail(EIO)},
       {-1, EIO},
       "",
       "r132 p r132"},
      {"a wait that fails is a failed read, not the end of the input",
       true,
       {RawFault::block(), RawFault::fail(ENOMEM)},
       {-1, ENOMEM},
       "",
       "r132 p"},
      {"a short write fault means nothing to a read",
       true,
       {RawFault::short_by(1)},
       {3, 0},
       "12\n",
       "r132"},
  };
  for (const TransferCase& test : cases) {
    SCOPED_TRACE(test.name);
    // A new fake for each row, since unused faults, a stream's failure and the recorded calls all
    // persist inside it.
    RawConsoleCallsFake calls;
    calls.add_input("12\n");
    for (const RawFault& fault : test.faults) calls.add_fault(fault);
    TransferResult result;
    std::string moved;
    if (test.read) {
      // The buffer size is what appears in the pattern, so the "r132" strings depend on
      // kConsoleRecordSize being 132.
      std::vector<char> buffer(kConsoleRecordSize);
      result = read_when_ready(calls, buffer);
      // The guard keeps a count of -1 from being cast to a huge unsigned length.
      if (result.count > 0) moved.assign(buffer.data(), static_cast<std::size_t>(result.count));
    } else {
      const WriteResult written = write_whole(calls, Stream::output, "0123456789");
      // A write reports no count, so its outcome is mapped to 0 or -1 to share the checks below
      // with reads.
      result = written.ok() ? TransferResult{} : TransferResult{-1, written.error()};
      // Taken on failure too: three bytes followed by ENOSPC must leave "012" recorded.
      moved = calls.written(Stream::output);
    }
    EXPECT_EQ(result.count, test.result.count);
    // Checked apart from the count, because a failure may carry error 0 and only the -1 then tells
    // it from success.
    EXPECT_EQ(result.error, test.result.error);
    EXPECT_EQ(moved, test.moved);
    EXPECT_EQ(call_pattern(calls), test.calls);
  }
}

TEST(TransferRulesTest, AnEmptyWriteIsStillOneCall) {
  RawConsoleCallsFake calls;
  // The raw write returns 0 here, which elsewhere means a full stream; with nothing left to send
  // it must count as done, without a wait.
  EXPECT_TRUE(write_whole(calls, Stream::error, "").ok());
  EXPECT_EQ(call_pattern(calls), "w0");
}

TEST(TransferRulesTest, TheEndOfTheInputIsNoFailure) {
  RawConsoleCallsFake calls;
  std::vector<char> buffer(kConsoleRecordSize);
  // No input is scripted, so the first read gives 0, which must be returned at once rather than
  // waited on or retried.
  const TransferResult result = read_when_ready(calls, buffer);
  EXPECT_EQ(result.count, 0);
  EXPECT_EQ(result.error, 0);
  EXPECT_EQ(call_pattern(calls), "r132");
}

}  // namespace
}  // namespace thermocheck
