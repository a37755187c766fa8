/*
 * Turns the marked examples of a document into records that a test can run. read_document_examples
 * loads all the lines and scans them for markers at the start of a line; from each marker,
 * read_marker_words takes the kind and typed lines, then markdown_block or roff_block collects the
 * text below it. The block readers only look ahead, so the scan resumes right after the marker,
 * not after the block. Document and line are filled in first, because fail builds its message from
 * them, and one failure ends the whole read.
 */
#include "tests/document_examples.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace thermocheck::end_to_end {
namespace {

constexpr std::string_view kMarkdownMarker = "<!-- example:";
constexpr std::string_view kMarkdownMarkerEnd = "-->";
constexpr std::string_view kRoffMarker = ".\\\" example:";
constexpr std::size_t kCodeIndent = 4;

// Holds the whole document, as the block readers index past the marker. Binary mode leaves line
// ends alone: a carriage return stays in its row, and a Markdown marker followed by one is
// refused.
std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::invalid_argument("cannot open " + path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

[[noreturn]] void fail(const DocumentExample& example, const std::string& what) {
  throw std::invalid_argument(example.document + ":" + std::to_string(example.line) + ": " + what);
}

bool is_blank(std::string_view line) {
  return line.find_first_not_of(' ') == std::string_view::npos;
}

/// Splits the marker's words into the kind and the typed lines.
void read_marker_words(std::string_view words, DocumentExample& example) {
  std::istringstream stream{std::string(words)};
  stream >> example.kind;
  for (std::string word; stream >> word;) example.typed.push_back(word);
  // A marker with no words leaves the kind empty and is refused here as well.
  if (example.kind != "session" && example.kind != "excerpt" && example.kind != "report" &&
      example.kind != "shell") {
    fail(example, "unknown example kind '" + example.kind + "'");
  }
  if (example.kind == "shell" && !example.typed.empty()) {
    fail(example, "a shell example takes its input from its own commands");
  }
}

/// The fenced or indented code block that starts at the first non-blank line from `next`.
std::string markdown_block(const std::vector<std::string>& lines, std::size_t next,
                           const DocumentExample& example) {
  while (next < lines.size() && is_blank(lines[next])) ++next;
  if (next == lines.size()) fail(example, "no code block after the marker");
  std::string text;
  const std::string& first = lines[next];
  const std::size_t indent = first.find_first_not_of(' ');
  if (first.compare(indent, 3, "```") == 0) {
    for (++next; next < lines.size(); ++next) {
      const std::string& line = lines[next];
      // Only a fence at the opening one's indent closes the block: with an indent of 2, the row
      // must start with two blanks and the backticks, and a deeper fence is text.
      if (line.compare(0, indent + 3, std::string(indent, ' ') + "```") == 0) return text;
      // A row shorter than the indent becomes an empty row; without the min, substr would throw.
      text += line.substr(std::min(indent, line.size())) + "\n";
    }
    fail(example, "the fenced block is not closed");
  }
  if (indent < kCodeIndent) fail(example, "no code block after the marker");
  // An indented block runs on over blank lines while indented lines follow them; its rows are
  // what follows the first four blanks.
  std::string pending_blank_rows;
  for (; next < lines.size(); ++next) {
    const std::string& line = lines[next];
    if (is_blank(line)) {
      // Held back until another indented row shows that the block goes on, so blank rows after its
      // end stay out of the text.
      pending_blank_rows += "\n";
      continue;
    }
    if (line.find_first_not_of(' ') < kCodeIndent) break;
    text += pending_blank_rows + line.substr(kCodeIndent) + "\n";
    pending_blank_rows.clear();
  }
  return text;
}

/// A row of an .EX block as the reader sees it; only the escapes these pages use are known.
std::string unescaped_roff(std::string_view row, const DocumentExample& example) {
  std::string text;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i] != '\\') {
      text += row[i];
      continue;
    }
    // A backslash that ends the row leaves this empty and falls through to the failure.
    const std::string_view rest = row.substr(i + 1);
    if (rest.starts_with('-')) {
      text += '-';
    } else if (rest.starts_with('e')) {
      text += '\\';
    } else if (rest.starts_with('&')) {
    } else if (rest.starts_with("(aq")) {
      text += '\'';
      // Skips the two-letter name: with the backslash at 0, i becomes 2 here, 3 after the branches
      // and 4 in the loop header.
      i += 2;
    } else if (rest.starts_with("(dq")) {
      text += '"';
      i += 2;
    } else {
      fail(example, "a roff escape the example cannot show: " + std::string(row.substr(i)));
    }
    ++i;
  }
  return text;
}

std::string roff_block(const std::vector<std::string>& lines, std::size_t next,
                       const DocumentExample& example) {
  while (next < lines.size() && lines[next] != ".EX") {
    if (lines[next] != ".RS" && lines[next] != ".PP") fail(example, "no .EX after the marker");
    ++next;
  }
  std::string text;
  // Steps past .EX. If the search above ran off the document, the loop has no turns and the block
  // is reported as not closed.
  for (++next; next < lines.size(); ++next) {
    const std::string& line = lines[next];
    if (line == ".EE") return text;
    // A text row that begins with a dot or quote needs \& in front, which passes this check and
    // then adds nothing to the text.
    if (line.starts_with('.') || line.starts_with('\'')) {
      fail(example, "a request inside the example: " + line);
    }
    text += unescaped_roff(line, example) + "\n";
  }
  fail(example, "the .EX block is not closed");
}

}  // namespace

std::vector<DocumentExample> read_document_examples(const std::string& path) {
  const bool markdown = path.ends_with(".md");
  const std::vector<std::string> lines = read_lines(path);
  std::vector<DocumentExample> examples;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    DocumentExample example;
    example.document = path.substr(path.find_last_of('/') + 1);
    example.line = static_cast<int>(i) + 1;
    if (markdown && line.starts_with(kMarkdownMarker)) {
      if (!line.ends_with(kMarkdownMarkerEnd)) fail(example, "the marker ends without -->");
      const std::string_view words = std::string_view(line).substr(
          kMarkdownMarker.size(), line.size() - kMarkdownMarker.size() - kMarkdownMarkerEnd.size());
      read_marker_words(words, example);
      example.text = markdown_block(lines, i + 1, example);
    } else if (!markdown && line.starts_with(kRoffMarker)) {
      read_marker_words(std::string_view(line).substr(kRoffMarker.size()), example);
      example.text = roff_block(lines, i + 1, example);
    } else {
      continue;
    }
    examples.push_back(example);
  }
  return examples;
}

}  // namespace thermocheck::end_to_end
