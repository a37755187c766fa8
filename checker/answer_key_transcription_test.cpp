// The answer key held against the tests' own transcription of the book as printed
// (tests/data/answer_book.txt), each decimal parsed with strtof: the nearest single-precision
// value, ties to even, is how the key holds every decimal.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "checker/answer_key.h"
#include "tests/answer_book.h"

namespace thermocheck {
namespace {

/// Rows 1..kProblemCount of the book (row 0 unused): a problem the book does not list has no
/// answer.
struct Book {
  std::array<std::vector<float>, kProblemCount + 1> rows{};
  std::array<int, 4> problems_per_count{};
  std::string errors;
};

Book read_book() {
  Book book;
  for (const end_to_end::BookProblem& problem : end_to_end::load_answer_book()) {
    if (problem.number < 1 || problem.number > kProblemCount) {
      book.errors += " problem " + std::to_string(problem.number) + " is outside the book;";
      continue;
    }
    std::vector<float>& row = book.rows[static_cast<std::size_t>(problem.number)];
    for (const std::string& printed : problem.answers) {
      char* end = nullptr;
      row.push_back(std::strtof(printed.c_str(), &end));
      if (end == printed.c_str() || *end != '\0')
        book.errors +=
            " bad value " + printed + " for problem " + std::to_string(problem.number) + ";";
    }
  }
  for (std::size_t problem = 1; problem < book.rows.size(); ++problem)
    ++book.problems_per_count[book.rows[problem].size()];
  return book;
}

TEST(AnswerKeyTranscription, BookHasTheKeysShape) {
  const Book book = read_book();
  EXPECT_EQ(book.errors, "");
  // Problems with no answer, one, two and three questions, in the key.
  std::array<int, 4> in_key{};
  for (std::int32_t problem = 1; problem <= kProblemCount; ++problem)
    ++in_key[static_cast<std::size_t>(problem_entry(problem).answer_count)];
  EXPECT_EQ(book.problems_per_count, in_key);
}

// Every row: the count and all four values, bit for bit. Unused values are +0, except in the
// problem that also holds its first answer in single_answer (whose bytes the answer display's
// golden transcript pins).
TEST(AnswerKeyTranscription, EveryRowMatchesTheBook) {
  const Book book = read_book();
  for (std::int32_t problem = 1; problem <= kProblemCount; ++problem) {
    SCOPED_TRACE("problem " + std::to_string(problem));
    const std::vector<float>& row = book.rows[static_cast<std::size_t>(problem)];
    float single = 0.0F;
    std::array<float, 3> parts{};
    if (row.size() == 1) single = row[0];
    if (row.size() >= 2) std::copy(row.begin(), row.end(), parts.begin());
    if (problem == kProblemWithSingleCopy) single = parts[0];

    const ProblemEntry& entry = problem_entry(problem);
    EXPECT_EQ(static_cast<std::size_t>(entry.answer_count), row.size());
    EXPECT_EQ(std::bit_cast<std::uint32_t>(entry.single_answer),
              std::bit_cast<std::uint32_t>(single))
        << "single_answer " << entry.single_answer << ", book " << single;
    for (std::size_t i = 0; i < parts.size(); ++i)
      EXPECT_EQ(std::bit_cast<std::uint32_t>(entry.part_answers[i]),
                std::bit_cast<std::uint32_t>(parts[i]))
          << "part_answers[" << i << "] " << entry.part_answers[i] << ", book " << parts[i];
  }
}

}  // namespace
}  // namespace thermocheck
