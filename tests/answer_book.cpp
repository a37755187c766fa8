/*
 * Parses the answer book text into problems sorted by number. A bracketed header sets how many
 * values the entries after it must have; each later line is split at ';' into entries, and
 * parse_entry splits those at ':' and ','. A book that is returned has no repeated number, and
 * every entry has the count its list asks for.
 */
#include "tests/answer_book.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace thermocheck::end_to_end {
namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::size_t values_per_entry(const std::string& header) {
  if (header == "[one answer]") return 1;
  if (header == "[two questions]") return 2;
  if (header == "[three questions]") return 3;
  throw std::invalid_argument("unknown answer book list " + header);
}

BookProblem parse_entry(const std::string& entry, std::size_t expected_values) {
  const auto colon = entry.find(':');
  if (colon == std::string::npos) throw std::invalid_argument("no ':' in entry " + entry);
  BookProblem problem{std::stoi(entry.substr(0, colon)), {}};
  std::istringstream values(entry.substr(colon + 1));
  // "12: 3.5, 4" gives "3.5" and "4". std::getline yields nothing after a final comma, so "3.5,"
  // counts as one value, while "3.5,,4" counts as three with an empty one in the middle.
  for (std::string value; std::getline(values, value, ',');) {
    problem.answers.push_back(trimmed(value));
  }
  if (problem.answers.size() != expected_values) {
    throw std::invalid_argument("wrong number of values in entry " + entry);
  }
  return problem;
}

}  // namespace

std::vector<BookProblem> load_answer_book() {
  const std::string path = THERMOCHECK_ANSWER_BOOK_FILE;
  std::ifstream file(path);
  if (!file) throw std::invalid_argument("cannot open " + path);
  std::vector<BookProblem> book;
  std::size_t values = 0;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line.starts_with('#')) continue;
    if (line.starts_with('[')) {
      values = values_per_entry(line);
      continue;
    }
    // Zero means that no header has been read yet, since values_per_entry returns at least 1.
    if (values == 0) throw std::invalid_argument("entry before the first list in " + path);
    std::istringstream entries(line);
    for (std::string entry; std::getline(entries, entry, ';');) {
      if (!trimmed(entry).empty()) book.push_back(parse_entry(trimmed(entry), values));
    }
  }
  std::sort(book.begin(), book.end(),
            [](const BookProblem& a, const BookProblem& b) { return a.number < b.number; });
  // adjacent_find compares neighbours only, so it finds repeated numbers only because the sort
  // came first.
  const auto twice = std::adjacent_find(
      book.begin(), book.end(),
      [](const BookProblem& a, const BookProblem& b) { return a.number == b.number; });
  if (twice != book.end()) {
    throw std::invalid_argument("problem " + std::to_string(twice->number) + " listed twice");
  }
  return book;
}

}  // namespace thermocheck::end_to_end
