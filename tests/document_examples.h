#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace thermocheck::end_to_end {

/// One example of a guide or manual page that shows what the program does, as the reader sees
/// it, with what the test needs to run it.
///
/// An example is marked by a comment line just before its block, which no reader sees: in
/// Markdown `<!-- example: KIND WORD... -->` before a fenced or indented code block, in a
/// manual page `.\" example: KIND WORD...` before its `.EX` ... `.EE`. The kinds:
///
///   session TYPED...  the screen of a run with --utf-8 in which the student types the lines
///                     TYPED (blank-separated), in turn; a row " ..." stands for rows left out,
///                     and a typed `<code>` is the build's access code of the answer display
///   excerpt TYPED...  rows that the screen of such a run shows one after another
///   report TYPED...   what such a run writes to standard error
///   shell             a shell session: `$ command` rows, each followed by what it writes to
///                     standard output and standard error, `thermocheck` being the program
///                     under test; both go to a pipe, so that a limit the session sets on its
///                     files (`ulimit -f`) keeps nothing from the screen, and a line in which
///                     the shell itself says that the file size limit ended a command (dash
///                     and bash word it differently, an interactive bash says nothing) is not
///                     shown
struct DocumentExample {
  std::string document;  ///< the file name, e.g. "README.ru.md"
  int line = 0;          ///< the marker's line, counted from 1
  std::string kind;
  std::vector<std::string> typed;
  std::string text;  ///< the block as the reader sees it, each row ended by LF
};

/// Shows the example by where it stands, in test names and messages.
inline void PrintTo(const DocumentExample& example, std::ostream* out) {
  *out << example.document << ":" << example.line << " (" << example.kind << ")";
}

/// Every marked example of the Markdown file or manual page at `path` (told by its name:
/// ".md" is Markdown, anything else roff). Throws std::invalid_argument, naming the line, on a
/// marker without a block after it, an unknown kind, or a roff escape that the reader's text
/// cannot be told from.
std::vector<DocumentExample> read_document_examples(const std::string& path);

}  // namespace thermocheck::end_to_end
