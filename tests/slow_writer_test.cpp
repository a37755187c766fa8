// Answers piped in by a writer slower than the program (a byte at a time, or in blocks with
// pauses) are read as the same answers given at once: the same transcript and the same status.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/byte_expectations.h"
#include "tests/cp866_text.h"
#include "tests/golden_transcript.h"
#include "tests/redirected_run.h"

namespace thermocheck::end_to_end {
namespace {

using std::chrono::milliseconds;

constexpr int kAnswers = 60;

/// Sixty right answers to problem 15, each followed on its line by its unit, whose letters are
/// two bytes each in UTF-8: a writer a byte at a time cuts every one of them.
std::string sixty_right_answers() {
  std::string input;
  for (int i = 0; i < kAnswers; ++i) input += "15\n3.36 кДж\n";
  return input + "0\n";
}

int count_of(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

struct Encoding {
  std::vector<std::string> arguments;
  bool utf8;
};

struct SlowWriterCase {
  const char* name;
  SlowWriter writer;
};

void expect_piped_as_given_at_once(const Encoding& encoding) {
  const SlowWriterCase writers[] = {
      {"a byte a write", {1, milliseconds(1)}},
      {"5 bytes a write", {5, milliseconds(2)}},
      {"37 bytes a write", {37, milliseconds(5)}},
      {"100 bytes a write", {100, milliseconds(10)}},
  };
  const std::string utf8_input = sixty_right_answers();
  const std::string input = encoding.utf8 ? utf8_input : utf8_to_cp866(utf8_input);
  const RedirectedRun at_once = run_redirected(input, encoding.arguments);
  // The reference itself: every answer judged right, and the normal stop.
  ASSERT_EQ(at_once.end, ProcessEnd::exited(0)) << at_once.errors;
  const std::string right = bytes_of(" Ответ правильный");
  EXPECT_EQ(count_of(at_once.output, encoding.utf8 ? dialogue_to_utf8(right) : right), kAnswers);
  for (const SlowWriterCase& test : writers) {
    SCOPED_TRACE(test.name);
    const RedirectedRun piped = run_with_slow_writer(input, test.writer, encoding.arguments);
    expect_same_bytes("stdout", at_once.output, piped.output);
    EXPECT_EQ(piped.errors, at_once.errors);
    EXPECT_EQ(piped.end, at_once.end);
  }
}

TEST(SlowWriterTest, PipedInPiecesAsGivenAtOnce) { expect_piped_as_given_at_once({{}, false}); }

TEST(SlowWriterTest, PipedInPiecesAsGivenAtOnceInUtf8) {
  expect_piped_as_given_at_once({{"--utf-8"}, true});
}

}  // namespace
}  // namespace thermocheck::end_to_end
