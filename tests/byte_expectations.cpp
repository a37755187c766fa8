/*
 * Compares the raw bytes first and renders both sides as notation lines only on a mismatch, then
 * reports one non-fatal failure with numbered excerpts around the first differing line.
 */
#include "tests/byte_expectations.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/transcript_notation.h"

namespace thermocheck::end_to_end {
namespace {

constexpr std::size_t kContextLines = 3;

std::vector<std::string> notation_lines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::istringstream text(render_notation(bytes));
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

// Takes the zero-based range from first up to but excluding last, and numbers lines from 1. A
// range that reaches the end of the text is closed with "(end)".
std::string excerpt(const std::vector<std::string>& lines, std::size_t first, std::size_t last) {
  std::string out;
  for (std::size_t i = first; i < std::min(last, lines.size()); ++i) {
    out += "  " + std::to_string(i + 1) + ": " + lines[i] + "\n";
  }
  if (last >= lines.size()) out += "  (end)\n";
  return out;
}

}  // namespace

void expect_same_bytes(std::string_view stream, std::string_view expected,
                       std::string_view actual) {
  if (expected == actual) return;
  const auto want = notation_lines(expected);
  const auto got = notation_lines(actual);
  std::size_t differ = 0;
  while (differ < want.size() && differ < got.size() && want[differ] == got[differ]) ++differ;
  const std::size_t first = differ > kContextLines ? differ - kContextLines : 0;
  const std::size_t last = differ + kContextLines + 1;
  ADD_FAILURE() << stream << " differs at line " << differ + 1 << " (" << expected.size()
                << " bytes expected, " << actual.size() << " written)\nexpected:\n"
                << excerpt(want, first, last) << "written:\n"
                << excerpt(got, first, last);
}

}  // namespace thermocheck::end_to_end
