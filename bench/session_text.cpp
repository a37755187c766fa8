#include "bench/session_text.h"

#include <charconv>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "checker/answer_key.h"

namespace thermocheck::bench {

namespace {

/// The values a problem asks for, in question order.
std::vector<float> asked_values(const ProblemEntry& entry) {
  if (entry.answer_count == 0) return {};
  if (entry.answer_count == 1) return {entry.single_answer};
  if (entry.answer_count == 2) return {entry.part_answers[0], entry.part_answers[1]};
  return {entry.part_answers.begin(), entry.part_answers.end()};
}

/// The answer as a student types it: the shortest decimal form mostly, every third one in
/// exponent form; every fifth one wrong by a quarter and marked by a leading blank.
void append_answer(std::string& text, float stored, std::uint64_t question) {
  const bool wrong = question % 5 == 4 && stored != 0;
  const float value = wrong ? stored * 1.25F : stored;
  char digits[32];
  const std::to_chars_result result =
      question % 3 == 2
          ? std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 6)
          : std::to_chars(digits, digits + sizeof digits, value);
  if (result.ec != std::errc{}) std::abort();
  if (wrong) text += ' ';
  text.append(digits, result.ptr);
  text += '\n';
}

}  // namespace

std::optional<Session> make_session(std::uint64_t questions) {
  Session session;
  std::int32_t problem = 0;
  std::int32_t passed_over = 0;
  while (session.questions < questions) {
    problem = problem % kProblemCount + 1;
    const std::vector<float> values = asked_values(problem_entry(problem));
    // Problems without an answer, and at the very end problems with more questions than are
    // left, are passed over, so that the session asks exactly the number of questions wanted.
    if (values.empty() || values.size() > questions - session.questions) {
      if (++passed_over > kProblemCount) return std::nullopt;
      continue;
    }
    passed_over = 0;
    session.text += std::to_string(problem);
    session.text += '\n';
    ++session.problems;
    for (const float value : values) append_answer(session.text, value, session.questions++);
  }
  session.text += "0\n";
  return session;
}

}  // namespace thermocheck::bench
