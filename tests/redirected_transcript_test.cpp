// The program with standard input and output redirected to files, against golden transcripts.

#include <gtest/gtest.h>

#include <string>

#include "tests/byte_expectations.h"
#include "tests/golden_transcript.h"
#include "tests/redirected_run.h"

namespace thermocheck::end_to_end {
namespace {

class RedirectedTranscriptTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RedirectedTranscriptTest, MatchesGolden) {
  const GoldenTranscript golden = load_golden(GetParam());
  ASSERT_FALSE(golden.terminal) << "a terminal session belongs to the terminal tests";
  const RedirectedRun run = run_redirected(golden.input);
  expect_same_bytes("stdout", golden.output, run.output);
  expect_same_bytes("stderr", golden.errors, run.errors);
  EXPECT_EQ(run.end, golden.end);
}

INSTANTIATE_TEST_SUITE_P(Golden, RedirectedTranscriptTest,
                         ::testing::Values("stop_at_first_prompt", "single_question",
                                           "two_questions", "three_questions", "out_of_range",
                                           "no_answer", "answer_display",
                                           "answer_display_out_of_range", "null_at_first_prompt",
                                           "null_at_later_reads", "end_of_input_at_number_prompt",
                                           "end_of_input_at_answer_prompt", "invalid_integer",
                                           "check_overflow"),
                         [](const auto& golden) { return std::string(golden.param); });

}  // namespace
}  // namespace thermocheck::end_to_end
