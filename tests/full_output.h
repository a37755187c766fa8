#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

namespace thermocheck::end_to_end {

/// A test of the program with standard output on /dev/full, where every write fails with
/// ENOSPC; skipped on a system that has no such device.
class FullOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    full_ = open("/dev/full", O_WRONLY);
    if (full_ < 0 && errno == ENOENT) GTEST_SKIP() << "no /dev/full on this system";
    ASSERT_GE(full_, 0) << "cannot open /dev/full (errno " << errno << ")";
  }
  void TearDown() override {
    if (full_ >= 0) close(full_);
  }

  /// The descriptor of /dev/full, open for writing.
  int full() const { return full_; }

 private:
  int full_ = -1;
};

}  // namespace thermocheck::end_to_end
