// Standard output on a device that refuses the dialogue's writes.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "tests/byte_expectations.h"
#include "tests/redirected_run.h"
#include "tests/scratch_file.h"

namespace thermocheck::end_to_end {
namespace {

TEST(OutputDeviceFailureTest, FullDeviceEndsWithNoSpaceReport) {
  const int full = open("/dev/full", O_WRONLY);
  if (full < 0 && errno == ENOENT) GTEST_SKIP() << "no /dev/full on this system";
  ASSERT_GE(full, 0) << "cannot open /dev/full (errno " << errno << ")";
  const RedirectedRun run = run_redirected_to("0\n", full);
  close(full);
  expect_same_bytes("stderr",
                    "\r\nrun-time error F6422: WRITE(CON)\r\n- no space left on device\r\n",
                    run.errors);
  EXPECT_EQ(run.end, ProcessEnd::exited(1));
}

TEST(OutputDeviceFailureTest, ReadOnlyOutputEndsWithReadOnlyReport) {
  const ScratchFile target;
  const int read_only = open(target.path().c_str(), O_RDONLY);
  ASSERT_GE(read_only, 0);
  const RedirectedRun run = run_redirected_to("0\n", read_only);
  close(read_only);
  expect_same_bytes(
      "stderr",
      "\r\nrun-time error F6421: WRITE(CON)\r\n- file read-only or locked against writing\r\n",
      run.errors);
  EXPECT_EQ(run.end, ProcessEnd::exited(1));
  EXPECT_EQ(target.contents(), "");
}

}  // namespace
}  // namespace thermocheck::end_to_end
