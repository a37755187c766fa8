// The dialogue alone, in process on a scripted console, against the golden transcripts the
// program is held to: the same bytes and the same end, here without a process or a platform
// device between, so a fault found here is the dialogue's own.

#include "checker/dialogue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/console_session.h"
#include "device/console_device_fake.h"
#include "tests/byte_expectations.h"
#include "tests/golden_transcript.h"

namespace thermocheck {
namespace {

using end_to_end::GoldenTranscript;
using end_to_end::ProcessEnd;

class DialogueTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DialogueTest, MatchesGolden) {
  const GoldenTranscript golden = end_to_end::load_golden(GetParam());
  ASSERT_FALSE(golden.terminal);
  testing::ConsoleDeviceFake console;
  console.add_input(golden.input);
  const std::optional<int> status =
      testing::exit_status_of([&] { run_console_program(console, run_dialogue); });
  ASSERT_TRUE(status.has_value()) << "the dialogue returned instead of ending the run";
  end_to_end::expect_same_bytes("stdout", golden.output, console.written(Stream::output));
  end_to_end::expect_same_bytes("stderr", golden.errors, console.written(Stream::error));
  EXPECT_EQ(ProcessEnd::exited(*status), golden.end);
}

// Every redirected golden run: every kind of question with its blank records, the range and
// no-answer messages, the answer display through the access code of this build, null values,
// the ends of input and an overflow in the check.
INSTANTIATE_TEST_SUITE_P(
    Golden, DialogueTest,
    ::testing::ValuesIn(end_to_end::golden_names(end_to_end::GoldenKind::redirected)),
    [](const auto& golden) { return golden.param; });

}  // namespace
}  // namespace thermocheck
