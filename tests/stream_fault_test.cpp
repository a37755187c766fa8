// Standard streams in the conditions a careful program has to live with: descriptors left in
// non-blocking mode whose other end is late, a file size limit and a pipe whose reader has gone.

#include <algorithm>
#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/byte_expectations.h"
#include "tests/program_command.h"
#include "tests/redirected_run.h"

namespace thermocheck::end_to_end {
namespace {

/// Enough answered problems that the transcript is several times what a pipe holds.
std::string long_session() {
  std::string input;
  for (int i = 0; i < 1000; ++i) input += "1\n131.4\n";
  return input + "0\n";
}

enum class Ending {
  whole_transcript,  ///< status 0 and every byte the ordinary pipe gets
  no_space_report,   ///< F6422, status 1, the transcript up to the file size limit
  refused_report,    ///< F6421, status 1
  killed,            ///< by `signal`, with no report
};

struct FaultCase {
  const char* name;
  StreamFault fault;
  Ending ending;
  int signal = 0;
  /// Forms of the program the case does not apply to, and why.
  std::vector<ProgramForm> not_in = {};
  const char* why = "";
};

void PrintTo(const FaultCase& test, std::ostream* os) { *os << test.name; }

const FaultCase kCases[] = {
    {"NonBlockingInputWriterLate", StreamFault::late_input_writer, Ending::whole_transcript},
    {"NonBlockingOutputReaderLate", StreamFault::late_output_reader, Ending::whole_transcript},
    {"FileSizeLimitSigxfszIgnored",
     StreamFault::file_size_limit,
     Ending::no_space_report,
     0,
     {ProgramForm::windows},
     "wine turns EFBIG into ERROR_GEN_FAILURE, a failure of no particular kind (F6421)"},
    {"FileSizeLimitSigxfszIgnoredUnderWine",
     StreamFault::file_size_limit,
     Ending::refused_report,
     0,
     {ProgramForm::native, ProgramForm::node},
     "only wine turns EFBIG into ERROR_GEN_FAILURE"},
    {"ReaderGoneSigpipeIgnored", StreamFault::reader_gone, Ending::refused_report},
    {"FileSizeLimitSigxfszDefault",
     StreamFault::file_size_limit_kill,
     Ending::killed,
     SIGXFSZ,
     {ProgramForm::node},
     "node ignores SIGXFSZ"},
    {"ReaderGoneSigpipeDefault",
     StreamFault::reader_gone_kill,
     Ending::killed,
     SIGPIPE,
     {ProgramForm::node, ProgramForm::windows},
     "node and wine ignore SIGPIPE"},
};

class StreamFaultTest : public ::testing::TestWithParam<FaultCase> {
 protected:
  static void SetUpTestSuite() {
    reference_ = new RedirectedRun(run_with_fault(input(), StreamFault::none));
  }
  static void TearDownTestSuite() {
    delete reference_;
    reference_ = nullptr;
  }
  static const std::string& input() {
    static const std::string session = long_session();
    return session;
  }
  /// The same session through an ordinary pipe.
  static const RedirectedRun& reference() { return *reference_; }

 private:
  static inline RedirectedRun* reference_ = nullptr;
};

TEST_P(StreamFaultTest, EveryByteGoesOutOnceOrTheRunEndsWithAReport) {
  const FaultCase& test = GetParam();
  if (std::find(test.not_in.begin(), test.not_in.end(), program_form()) != test.not_in.end()) {
    GTEST_SKIP() << test.why;
  }
  ASSERT_EQ(reference().end, ProcessEnd::exited(0));
  ASSERT_GT(reference().output.size(), 2U * 65536U) << "the session must overfill a pipe";
  const RedirectedRun run = run_with_fault(input(), test.fault);
  const std::string& transcript = reference().output;
  switch (test.ending) {
    case Ending::whole_transcript:
      expect_same_bytes("stdout", transcript, run.output);
      EXPECT_EQ(run.errors, "");
      EXPECT_EQ(run.end, ProcessEnd::exited(0));
      break;
    case Ending::no_space_report:
      expect_same_bytes("stdout", transcript.substr(0, kFaultFileSizeLimit), run.output);
      expect_same_bytes("stderr",
                        "\r\nrun-time error F6422: WRITE(CON)\r\n- no space left on device\r\n",
                        run.errors);
      EXPECT_EQ(run.end, ProcessEnd::exited(1));
      break;
    case Ending::refused_report:
      expect_same_bytes("stderr",
                        "\r\nrun-time error F6421: WRITE(CON)\r\n- file read-only or locked "
                        "against writing\r\n",
                        run.errors);
      EXPECT_EQ(run.end, ProcessEnd::exited(1));
      break;
    case Ending::killed:
      EXPECT_EQ(run.errors, "");
      EXPECT_EQ(run.end, ProcessEnd::killed_by(test.signal));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, StreamFaultTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FaultCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace thermocheck::end_to_end
