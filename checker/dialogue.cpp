#include "checker/dialogue.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "checker/answer_check.h"
#include "checker/answer_key.h"
#include "checker/messages.h"
#include "checker/reveal_code.h"

namespace thermocheck {

namespace {

using messages::blank_record;
using messages::Question;

/// The three values the dialogue reads, kept across reads that bring a null value: the problem
/// asked, the problem whose answers the access code reveals, and the answer.
struct DialogueValues {
  std::int32_t problem = 0;
  std::int32_t revealed_problem = 0;
  float answer = 0;
};

void ask(ConsoleSession& console, const Question& question, float stored, float& answer) {
  console.output().write_message(question.prompt);
  console.output().write_message(blank_record(question.blanks_before_read));
  console.input().read_real(answer);
  if (question.blanks_after_read != 0) {
    console.output().write_message(blank_record(question.blanks_after_read));
  }
  const Verdict verdict = check_answer(answer, stored, console.termination());
  console.output().write_message(verdict == Verdict::correct ? messages::kCorrect
                                                             : messages::kWrong);
}

/// The stored values of a problem in field order; a number outside the book shows zeros.
void show_answers(ConsoleSession& console, std::int32_t problem) {
  const ProblemEntry& entry = problem_entry(problem);
  const std::array values = {entry.single_answer, entry.part_answers[0], entry.part_answers[1],
                             entry.part_answers[2]};
  console.output().write_numbers(values);
}

void ask_problem(ConsoleSession& console, const ProblemEntry& entry, float& answer) {
  if (entry.answer_count == 1) {
    ask(console, messages::kSingleAnswer, entry.single_answer, answer);
    return;
  }
  ask(console, messages::kFirstPart, entry.part_answers[0], answer);
  console.output().write_message(blank_record(messages::kBlanksBeforeSecondQuestion));
  ask(console, messages::kSecondPart, entry.part_answers[1], answer);
  if (entry.answer_count == 2) return;
  console.output().write_message(blank_record(messages::kBlanksBeforeThirdQuestion));
  ask(console, messages::kThirdPart, entry.part_answers[2], answer);
}

/// One pass from the number prompt back to it.
void answer_number_prompt(ConsoleSession& console, DialogueValues& values) {
  ConsoleOutput& output = console.output();
  output.write_message(blank_record(messages::kBlanksBeforeNumberPrompt));
  output.write_message(messages::kNumberPrompt);
  output.write_message(messages::kNumberPromptStop);
  output.write_message(blank_record(messages::kBlanksBeforeNumberRead));
  console.input().read_integer(values.problem);

  if (values.problem == 0) console.termination().stop_program();
  if (values.problem == reveal_code) {
    console.input().read_integer(values.revealed_problem);
    show_answers(console, values.revealed_problem);
  }
  output.write_message(blank_record(messages::kBlanksAfterNumberRead));
  // The access code is above the book's range, so the display always ends here.
  if (values.problem > kProblemCount || values.problem < 0) {
    output.write_message(messages::kNoSuchProblem);
    return;
  }
  const ProblemEntry& entry = problem_entry(values.problem);
  if (entry.answer_count == 0) {
    output.write_message(messages::kNoAnswer);
    return;
  }
  ask_problem(console, entry, values.answer);
}

}  // namespace

void run_dialogue(ConsoleSession& console) {
  for (const std::string_view record : messages::kOpeningScreen) {
    console.output().write_message(record);
  }
  DialogueValues values;
  for (;;) answer_number_prompt(console, values);
}

}  // namespace thermocheck
