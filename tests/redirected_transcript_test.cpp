// The program with standard input and output redirected to files, against golden transcripts.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "tests/byte_expectations.h"
#include "tests/golden_transcript.h"
#include "tests/redirected_run.h"
#include "tests/session_encoding.h"

namespace thermocheck::end_to_end {
namespace {

/// Each golden run in CP866, and with --utf-8 on its input re-encoded: the output re-encoded,
/// the same reports and the same end.
class RedirectedTranscriptTest
    : public ::testing::TestWithParam<std::tuple<std::string, SessionEncoding>> {};

TEST_P(RedirectedTranscriptTest, MatchesGolden) {
  const auto& [name, encoding] = GetParam();
  const GoldenTranscript golden = load_golden(name);
  ASSERT_FALSE(golden.terminal) << "a terminal session belongs to the terminal tests";
  const RedirectedRun run = run_redirected(encoding.convert(golden.input), encoding.arguments);
  expect_same_bytes("stdout", encoding.convert(golden.output), run.output);
  expect_same_bytes("stderr", golden.errors, run.errors);
  EXPECT_EQ(run.end, golden.end);
}

INSTANTIATE_TEST_SUITE_P(
    Golden, RedirectedTranscriptTest,
    ::testing::Combine(::testing::ValuesIn(golden_names(GoldenKind::redirected)),
                       ::testing::ValuesIn(session_encodings())),
    [](const auto& golden) {
      return std::get<0>(golden.param) + "_" + std::get<1>(golden.param).name;
    });

}  // namespace
}  // namespace thermocheck::end_to_end
