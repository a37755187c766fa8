// The examples of the guides and manual pages, run where they stand: what a document shows the
// program doing is what it does.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "tests/document_examples.h"
#include "tests/golden_transcript.h"
#include "tests/redirected_run.h"
#include "tests/shell_session.h"

namespace thermocheck::end_to_end {
namespace {

constexpr std::string_view kSkippedRows = " ...";

/// The paths of the documents the build names, comma-separated, in the source folder.
std::vector<std::string> every_document() {
  std::vector<std::string> paths;
  std::string_view documents = THERMOCHECK_DOCUMENTS;
  while (!documents.empty()) {
    const std::size_t end = std::min(documents.find(','), documents.size());
    paths.push_back(std::string(THERMOCHECK_SOURCE_DIR) + "/" +
                    std::string(documents.substr(0, end)));
    documents.remove_prefix(std::min(end + 1, documents.size()));
  }
  return paths;
}

std::vector<DocumentExample> every_example() {
  std::vector<DocumentExample> examples;
  for (const std::string& path : every_document()) {
    const auto found = read_document_examples(path);
    examples.insert(examples.end(), found.begin(), found.end());
  }
  return examples;
}

std::vector<std::string> rows_of(std::string_view text, std::string_view line_end) {
  std::vector<std::string> rows;
  while (!text.empty()) {
    const std::size_t end = text.find(line_end);
    rows.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + line_end.size());
  }
  // The empty row a run ends on is where the terminal's cursor waits; no document shows it.
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

/// What a shell writes of its own when the file size limit ends a command: dash writes
/// "File size limit exceeded", bash "sh: line 1: 1234 File size limit exceeded" and the
/// command, an interactive bash nothing for a command in parentheses. No document shows it.
bool is_shell_note_of_file_size_limit(std::string_view row) {
  // NOLINTNEXTLINE(concurrency-mt-unsafe): the tests run one at a time in this process
  return row.find(strsignal(SIGXFSZ)) != std::string_view::npos;
}

std::string without_shell_notes(std::string_view text) {
  std::string kept;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size() - 1);
    const std::string_view row = text.substr(0, end + 1);
    if (!is_shell_note_of_file_size_limit(row)) kept += row;
    text.remove_prefix(row.size());
  }
  return kept;
}

std::string without_carriage_returns(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
  }
  return plain;
}

/// Whether `shown`, where a " ..." row stands for any number of rows, is `screen`.
bool shows(const std::vector<std::string>& shown, std::size_t s,
           const std::vector<std::string>& screen, std::size_t r) {
  if (s == shown.size()) return r == screen.size();
  if (shown[s] == kSkippedRows) {
    for (std::size_t skip = r; skip <= screen.size(); ++skip) {
      if (shows(shown, s + 1, screen, skip)) return true;
    }
    return false;
  }
  return r < screen.size() && shown[s] == screen[r] && shows(shown, s + 1, screen, r + 1);
}

std::string joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

/// What the documents show in place of the answer display's access code, which is the build's.
constexpr std::string_view kAccessCode = "<code>";

RedirectedRun typed_run(const DocumentExample& example) {
  std::string input;
  for (const std::string& line : example.typed) {
    input += (line == kAccessCode ? golden_context().reveal_code : line) + "\n";
  }
  return run_redirected(input, {"--utf-8"});
}

class DocumentExampleTest : public ::testing::TestWithParam<DocumentExample> {};

TEST_P(DocumentExampleTest, IsWhatTheProgramDoes) {
  const DocumentExample& example = GetParam();
  SCOPED_TRACE(example.document + ":" + std::to_string(example.line) + ", " + example.kind);
  if (example.kind == "shell") {
    std::string script;
    std::string shown;
    for (const std::string& row : rows_of(example.text, "\n")) {
      if (row.starts_with("$ ")) {
        script += row.substr(2) + "\n";
      } else {
        shown += row + "\n";
      }
    }
    const ShellRun run = run_shell(script);
    EXPECT_EQ(shown, without_shell_notes(without_carriage_returns(run.output)));
    EXPECT_EQ(run.end, ProcessEnd::exited(0)) << "the last command of the example failed";
    return;
  }
  const RedirectedRun run = typed_run(example);
  if (example.kind == "report") {
    // The report follows an empty line, which the documents tell of instead of showing.
    std::string errors = without_carriage_returns(run.errors);
    if (errors.starts_with('\n')) errors.erase(0, 1);
    EXPECT_EQ(example.text, errors);
    return;
  }
  const std::vector<std::string> screen = rows_of(run.output, "\r\n");
  std::vector<std::string> shown = rows_of(example.text, "\n");
  if (example.kind == "excerpt") {
    bool found = false;
    for (std::size_t start = 0; !found && start + shown.size() <= screen.size(); ++start) {
      found = std::equal(shown.begin(), shown.end(), screen.begin() + static_cast<long>(start));
    }
    EXPECT_TRUE(found) << "shown:\n" << joined(shown) << "the screen:\n" << joined(screen);
    return;
  }
  // A session shows the typed lines where the terminal echoed them; the program never writes
  // them, so they are taken out, in turn, before the rows are compared.
  std::size_t next_typed = 0;
  std::vector<std::string> written;
  for (const std::string& row : shown) {
    if (next_typed < example.typed.size() && row == example.typed[next_typed]) {
      ++next_typed;
    } else {
      written.push_back(row);
    }
  }
  EXPECT_EQ(next_typed, example.typed.size()) << "a typed line is not in the session";
  EXPECT_TRUE(shows(written, 0, screen, 0)) << "shown:\n"
                                            << joined(written) << "the screen:\n"
                                            << joined(screen);
  // A session is a whole run, to the normal stop.
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.end, ProcessEnd::exited(0));
}

std::string example_name(const ::testing::TestParamInfo<DocumentExample>& info) {
  std::string name = info.param.document + "_line_" + std::to_string(info.param.line);
  for (char& c : name) {
    if (c == '.') c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentExampleTest, ::testing::ValuesIn(every_example()),
                         example_name);

// The documents write a release as `<version>`; a release number they do write, in a file
// name or after the program's name or the word, is this release's, so that no guide names a
// download that is not there.
TEST(DocumentReleaseNumbers, AreTheProjectVersion) {
  const std::regex release(
      R"((thermocheck[-_ ]|version |верси(?:и|ю|я) )([0-9]+\.[0-9]+\.[0-9]+))");
  for (const std::string& path : every_document()) {
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "cannot open " << path;
    int line_number = 0;
    for (std::string line; std::getline(file, line);) {
      ++line_number;
      for (std::sregex_iterator found(line.begin(), line.end(), release), end; found != end;
           ++found) {
        EXPECT_EQ((*found)[2].str(), THERMOCHECK_PROJECT_VERSION)
            << path << ":" << line_number << ": " << found->str();
      }
    }
  }
}

}  // namespace
}  // namespace thermocheck::end_to_end
