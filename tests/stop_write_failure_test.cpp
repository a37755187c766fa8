// The normal stop's last bytes on an output that fails under them: the pending line end, the
// stop text and the closing line end are the end of the transcript, so a run that cannot write
// one of them ends with the write report and status 1, never with status 0 and a cut
// transcript.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/byte_expectations.h"
#include "tests/program_command.h"
#include "tests/redirected_run.h"

namespace thermocheck::end_to_end {
namespace {

/// The README's session: problem 15 answered right, then 0.
constexpr std::string_view kSession = "15\n3.36\n0\n";
/// What a redirected stop writes after the last record: the pending line end, the stop text
/// with its line end, the closing line end.
constexpr std::string_view kStopBytes = "\r\nStop - Program terminated.\r\n\r\n";
static_assert(kStopBytes.size() == 32);

constexpr std::string_view kNoSpaceReport =
    "\r\nrun-time error F6422: WRITE(CON)\r\n- no space left on device\r\n";

/// The whole transcript of kSession, from an output that takes every byte.
const std::string& whole_transcript() {
  static const std::string transcript = [] {
    const RedirectedRun run = run_redirected(kSession);
    if (run.end != ProcessEnd::exited(0) || !run.errors.empty()) return std::string();
    return run.output;
  }();
  return transcript;
}

/// The last byte of the session's last record, then each of the stop's 32 bytes in turn: the
/// first byte that does not fit. At the transcript's length everything fits.
class StopUnderFileSizeLimitTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(StopUnderFileSizeLimitTest, EndsWithTheNoSpaceReportUnlessEveryByteFits) {
  const std::string& transcript = whole_transcript();
  ASSERT_TRUE(transcript.ends_with(kStopBytes)) << "the session must end with the normal stop";
  const std::size_t from_end = GetParam();
  const std::size_t limit = transcript.size() - from_end;
  SCOPED_TRACE(::testing::Message() << "file size limit " << limit);
  const RedirectedRun run = run_with_file_size_limit(kSession, static_cast<long>(limit));
  expect_same_bytes("stdout", transcript.substr(0, limit), run.output);
  if (from_end == 0) {
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.end, ProcessEnd::exited(0));
    return;
  }
  if (program_form() == ProgramForm::windows) {
    // wine turns EFBIG into ERROR_GEN_FAILURE, a failure of no particular kind.
    expect_same_bytes("stderr",
                      "\r\nrun-time error F6421: WRITE(CON)\r\n- file read-only or locked "
                      "against writing\r\n",
                      run.errors);
  } else {
    expect_same_bytes("stderr", kNoSpaceReport, run.errors);
  }
  EXPECT_EQ(run.end, ProcessEnd::exited(1));
}

// 33: the last byte of the last prompt record, which was reported before the stop's bytes were.
INSTANTIATE_TEST_SUITE_P(Limits, StopUnderFileSizeLimitTest,
                         ::testing::Range<std::size_t>(0, kStopBytes.size() + 2),
                         [](const ::testing::TestParamInfo<std::size_t>& row) {
                           return "Last" + std::to_string(row.param) + "BytesCut";
                         });

/// A 64 KiB tmpfs in a mount namespace of the test's own, so that nothing is seen outside it
/// and the mount goes with the test; skipped where the test may not mount (not root).
class FullTmpfsTest : public ::testing::Test {
 protected:
  static constexpr std::size_t kSize = 65536;

  void SetUp() override {
    if (unshare(CLONE_NEWNS) != 0) {
      GTEST_SKIP() << "no mount namespace of the test's own (errno " << errno << ")";
    }
    ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0) << errno;
    std::string folder = (std::filesystem::temp_directory_path() / "thermocheck-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr) << errno;
    folder_ = folder;
    if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs (errno " << errno << ")";
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    if (!folder_.empty()) rmdir(folder_.c_str());
  }

  /// A file on the tmpfs that already holds `filler` bytes, open for writing after them.
  int file_with(std::size_t filler) {
    const std::string path = folder_ + "/transcript";
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string bytes(filler, '.');
    if (file < 0 || write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(filler)) {
      ADD_FAILURE() << "cannot fill the tmpfs (errno " << errno << ")";
    }
    return file;
  }
  /// The file as the run left it.
  std::string contents() const {
    std::ifstream file(folder_ + "/transcript", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

 private:
  std::string folder_;
  bool mounted_ = false;
};

TEST_F(FullTmpfsTest, AStopCutByAFullDeviceEndsWithTheNoSpaceReport) {
  const std::string& transcript = whole_transcript();
  ASSERT_TRUE(transcript.ends_with(kStopBytes));
  // The device fills at the first byte of the held-back line end, of the stop text, in the stop
  // text («Stop - Program termi»), at its line end, and at the closing line end's CR and LF.
  for (const std::size_t from_end : {32U, 30U, 12U, 4U, 2U, 1U}) {
    const std::size_t fits = transcript.size() - from_end;
    SCOPED_TRACE(::testing::Message() << "room for " << fits << " bytes");
    const int file = file_with(kSize - fits);
    const RedirectedRun run = run_redirected_to(kSession, file);
    close(file);
    const std::string written = contents();
    ASSERT_EQ(written.size(), kSize);
    expect_same_bytes("stdout", transcript.substr(0, fits), written.substr(kSize - fits));
    expect_same_bytes("stderr", kNoSpaceReport, run.errors);
    EXPECT_EQ(run.end, ProcessEnd::exited(1));
  }
}

}  // namespace
}  // namespace thermocheck::end_to_end
