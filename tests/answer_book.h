#pragma once

#include <string>
#include <vector>

namespace thermocheck::end_to_end {

/// One problem of the printed answer book that has stored answers.
struct BookProblem {
  int number = 0;
  std::vector<std::string> answers;  ///< as printed: one, or one per question
};

/// Reads tests/data/answer_book.txt, in problem order. Throws std::invalid_argument when an
/// entry has the wrong number of values for its list or a problem comes twice.
std::vector<BookProblem> load_answer_book();

}  // namespace thermocheck::end_to_end
