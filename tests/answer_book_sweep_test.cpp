// Every problem of the book in one redirected session, answered from the printed answer book.

#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <string>
#include <vector>

#include "checker/answer_key.h"
#include "tests/answer_book.h"
#include "tests/golden_transcript.h"
#include "tests/redirected_run.h"
#include "tests/transcript_notation.h"

namespace thermocheck::end_to_end {
namespace {

/// The answer 3 % above the printed one: outside the 2 % tolerance, same sign.
std::string three_percent_off(const std::string& printed) {
  const double value = std::stod(printed) * 1.03;
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

/// What the program says about each problem, one word per message that matters: "right",
/// "wrong", "no answer" or "out of range", read from the text between two number prompts.
std::vector<std::vector<std::string>> verdicts_per_problem(const std::string& output) {
  const std::map<std::string, std::string> words = {
      {bytes_of(" Ответ правильный"), "right"},
      {bytes_of(" Ответ неправильный"), "wrong"},
      {bytes_of(" Ответ для данной задачи не приведен"), "no answer"},
      {bytes_of(" Задачи с таким номером в задании нет!"), "out of range"}};
  const std::string prompt = bytes_of("{@number_prompt}");
  std::vector<std::vector<std::string>> problems;
  for (std::size_t at = output.find(prompt); at != std::string::npos;) {
    const std::size_t next = output.find(prompt, at + prompt.size());
    const std::string part = output.substr(at + prompt.size(), next - at - prompt.size());
    std::vector<std::string>& said = problems.emplace_back();
    for (std::size_t start = 0; start < part.size();) {
      const std::size_t end = std::min(part.find("\r\n", start), part.size());
      if (const auto word = words.find(part.substr(start, end - start)); word != words.end()) {
        said.push_back(word->second);
      }
      start = end + 2;
    }
    at = next;
  }
  if (!problems.empty()) problems.pop_back();  // the last prompt, answered by 0
  return problems;
}

class AnswerBookSweepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The book as printed, which the key's transcription test holds the key to.
    for (const BookProblem& problem : load_answer_book())
      answers_[problem.number] = problem.answers;
  }

  /// Runs problems 1..kProblemCount in order, each answer made by `answer_for` from the printed
  /// one, and checks every problem gets `verdict` for each of its answers.
  void sweep(std::string (*answer_for)(const std::string&), const std::string& verdict) {
    std::string input;
    std::vector<std::vector<std::string>> expected;
    for (int n = 1; n <= kProblemCount; ++n) {
      input += std::to_string(n) + "\n";
      const auto listed = answers_.find(n);
      if (listed == answers_.end()) {
        expected.push_back({"no answer"});
        continue;
      }
      for (const std::string& answer : listed->second) input += answer_for(answer) + "\n";
      expected.emplace_back(listed->second.size(), verdict);
    }
    input += "0\n";
    const RedirectedRun run = run_redirected(input);
    EXPECT_EQ(run.end, ProcessEnd::exited(0)) << run.errors;
    const auto said = verdicts_per_problem(run.output);
    ASSERT_EQ(said.size(), expected.size()) << "number prompts answered";
    int shown = 0;
    for (std::size_t i = 0; i < expected.size() && shown < 10; ++i) {
      if (said[i] != expected[i]) {
        ++shown;
        ADD_FAILURE() << "problem " << i + 1 << ": expected "
                      << ::testing::PrintToString(expected[i]) << ", got "
                      << ::testing::PrintToString(said[i]);
      }
    }
  }

  std::map<int, std::vector<std::string>> answers_;
};

TEST_F(AnswerBookSweepTest, PrintedAnswersAreAllRight) {
  sweep([](const std::string& printed) { return printed; }, "right");
}

TEST_F(AnswerBookSweepTest, AnswersThreePercentOffAreAllWrong) {
  sweep(three_percent_off, "wrong");
}

}  // namespace
}  // namespace thermocheck::end_to_end
