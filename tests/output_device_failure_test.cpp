// Standard output on a device that refuses the dialogue's writes.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/byte_expectations.h"
#include "tests/full_output.h"
#include "tests/redirected_run.h"
#include "tests/scratch_file.h"

namespace thermocheck::end_to_end {
namespace {

// The fixture's SetUp has opened the device by now; if it skips or fails there, this body does not
// run.
TEST_F(FullOutputTest, DialogueEndsWithNoSpaceReport) {
  const RedirectedRun run = run_redirected_to("0\n", full());
  expect_same_bytes("stderr",
                    "\r\nrun-time error F6422: WRITE(CON)\r\n- no space left on device\r\n",
                    run.errors);
  EXPECT_EQ(run.end, ProcessEnd::exited(1));
}

TEST(OutputDeviceFailureTest, ReadOnlyOutputEndsWithReadOnlyReport) {
  const ScratchFile target;
  // The descriptor's own mode refuses the write, whatever the permissions of the file.
  const int read_only = open(target.path().c_str(), O_RDONLY);
  ASSERT_GE(read_only, 0);
  const RedirectedRun run = run_redirected_to("0\n", read_only);
  // The test opened this descriptor and closes it once the run has returned, before any check.
  close(read_only);
  expect_same_bytes(
      "stderr",
      "\r\nrun-time error F6421: WRITE(CON)\r\n- file read-only or locked against writing\r\n",
      run.errors);
  EXPECT_EQ(run.end, ProcessEnd::exited(1));
  // Besides the report, the target must still be empty: no byte of the dialogue reached it.
  EXPECT_EQ(target.contents(), "");
}

}  // namespace
}  // namespace thermocheck::end_to_end
