#include "checker/dialogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "checker/messages.h"
#include "console/console_session.h"
#include "device/console_device_fake.h"

namespace thermocheck {
namespace {

using testing::ConsoleDeviceFake;
using testing::ProcessExited;
using Records = std::vector<std::string>;

std::string blanks(std::size_t count) { return std::string(count, ' '); }

/// The records of one redirected run after the opening screen, with the status it ended with.
struct DialogueRun {
  Records records;
  int status;
};

DialogueRun run_with_input(const std::string& input) {
  ConsoleDeviceFake console;
  console.add_input(input);
  int status = -1;
  try {
    run_console_program(console, run_dialogue);
  } catch (const ProcessExited& exited) {
    status = exited.status;
  }
  Records records;
  const std::string output = console.written(Stream::output);
  std::size_t start = 0;
  for (std::size_t end; (end = output.find("\r\n", start)) != std::string::npos; start = end + 2) {
    records.push_back(output.substr(start, end - start));
  }
  records.push_back(output.substr(start));
  const Records opening(messages::kOpeningScreen.begin(), messages::kOpeningScreen.end());
  EXPECT_TRUE(std::equal(opening.begin(), opening.end(), records.begin()));
  records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(opening.size()));
  return {records, status};
}

const Records kNumberPrompt = {blanks(21), std::string(messages::kNumberPrompt),
                               std::string(messages::kNumberPromptStop), blanks(22)};
/// The end of a redirected normal stop: the prompt's line end, the stop text, the closing one.
const Records kStop = {"Stop - Program terminated.", "", ""};

Records concat(std::initializer_list<Records> parts) {
  Records all;
  for (const Records& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const std::string kCorrect(messages::kCorrect);
const std::string kWrong(messages::kWrong);

TEST(Dialogue, ZeroAtTheFirstPromptStopsWithoutABlankRecord) {
  const DialogueRun run = run_with_input("0\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.records, concat({kNumberPrompt, kStop}));
}

TEST(Dialogue, EachKindOfQuestionHasItsBlankRecords) {
  const DialogueRun run = run_with_input("15\n3.37\n7\n13\n0.1\n9\n32.7\n1\n2.06\n0\n");
  EXPECT_EQ(run.status, 0);
  const Records single = {blanks(21), std::string(messages::kSingleQuestion), blanks(25),
                          blanks(25), kCorrect};
  const Records first = {std::string(messages::kFirstQuestion), blanks(24), blanks(25)};
  const Records second = {std::string(messages::kSecondQuestion), blanks(22), blanks(22)};
  const Records third = {std::string(messages::kThirdQuestion), blanks(21)};
  EXPECT_EQ(run.records, concat({kNumberPrompt,
                                 single,  // 15
                                 kNumberPrompt,
                                 {blanks(21)},
                                 first,
                                 {kCorrect, blanks(19)},  // 7
                                 second,
                                 {kWrong},  //
                                 kNumberPrompt,
                                 {blanks(21)},
                                 first,
                                 {kCorrect, blanks(19)},  // 9
                                 second,
                                 {kWrong, blanks(20)},
                                 third,
                                 {kCorrect},  //
                                 kNumberPrompt,
                                 kStop}));
}

TEST(Dialogue, NumbersOutsideTheBookAndProblemsWithoutAnAnswerGetTheirMessage) {
  const DialogueRun run = run_with_input("337\n-1\n65551\n2\n336\n0\n");
  const Records no_such = {blanks(21), std::string(messages::kNoSuchProblem)};
  const Records no_answer = {blanks(21), std::string(messages::kNoAnswer)};
  EXPECT_EQ(run.records,
            concat({kNumberPrompt, no_such, kNumberPrompt, no_such, kNumberPrompt, no_such,
                    kNumberPrompt, no_answer, kNumberPrompt, no_answer, kNumberPrompt, kStop}));
}

TEST(Dialogue, AccessCodeShowsTheStoredValuesThenTheRangeMessage) {
  const DialogueRun run = run_with_input("4827\n161\n4827\n-5\n0\n");
  const Records after = {blanks(21), std::string(messages::kNoSuchProblem)};
  EXPECT_EQ(run.records,
            concat({kNumberPrompt,
                    {"    5751.000000     5751.000000      840.000000    0.000000E+00"},
                    after,
                    kNumberPrompt,
                    {"   0.000000E+00    0.000000E+00    0.000000E+00    0.000000E+00"},
                    after,
                    kNumberPrompt,
                    kStop}));
}

TEST(Dialogue, NullValuesKeepTheValueReadBefore) {
  // A null first problem number is 0; a later one repeats the problem, and a null answer
  // reuses the last answer (0 before any).
  EXPECT_EQ(run_with_input(",\n").records, concat({kNumberPrompt, kStop}));
  const DialogueRun run = run_with_input("15\n/\n,\n3.36\n0\n");
  const Records wrong_single = {blanks(21), std::string(messages::kSingleQuestion), blanks(25),
                                blanks(25), kWrong};
  const Records right_single = {blanks(21), std::string(messages::kSingleQuestion), blanks(25),
                                blanks(25), kCorrect};
  EXPECT_EQ(run.records, concat({kNumberPrompt, wrong_single, kNumberPrompt, right_single,
                                 kNumberPrompt, kStop}));
}

TEST(Dialogue, OverflowInTheCheckEndsTheRunWithoutAVerdict) {
  const DialogueRun run = run_with_input("179\n1e38\n");
  EXPECT_EQ(run.status, 132);
  EXPECT_EQ(
      run.records,
      concat({kNumberPrompt,
              {blanks(21), std::string(messages::kSingleQuestion), blanks(25), blanks(25), ""}}));
}

}  // namespace
}  // namespace thermocheck
