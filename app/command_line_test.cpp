/*
 * Checks the parser by a table of argument lists, each with the action, encoding and joined
 * complaint it must give, and then the two fixed texts character by character. Every row is
 * compared in all three results, so a row for a valid option also shows that no complaint is left
 * behind. The arguments are string literals, which keeps the complaint's views valid.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace thermocheck {
namespace {

using Action = CommandLine::Action;

struct Case {
  std::vector<const char*> arguments;
  Action action;
  TextEncoding encoding;
  // The three pieces joined; "" where no complaint is expected.
  const char* complaint;
};

std::string text_of(const Complaint& complaint) {
  std::string text;
  for (const std::string_view piece : complaint.pieces()) text += piece;
  return text;
}

// Two rows pin what happens to an encoding read earlier: in "-uh" help keeps UTF-8, while "-u"
// before an empty argument ends as a usage error with CP866.
TEST(CommandLineTest, ReadsEveryForm) {
  const Case cases[] = {
      {{}, Action::dialogue, TextEncoding::cp866, ""},
      {{"--utf-8"}, Action::dialogue, TextEncoding::utf8, ""},
      {{"-u"}, Action::dialogue, TextEncoding::utf8, ""},
      {{"--utf"}, Action::dialogue, TextEncoding::utf8, ""},
      {{"-u", "--utf-8", "--"}, Action::dialogue, TextEncoding::utf8, ""},
      {{"--help"}, Action::help, TextEncoding::cp866, ""},
      {{"--he"}, Action::help, TextEncoding::cp866, ""},
      {{"-h"}, Action::help, TextEncoding::cp866, ""},
      {{"-uh"}, Action::help, TextEncoding::utf8, ""},
      {{"--version"}, Action::version, TextEncoding::cp866, ""},
      {{"--v"}, Action::version, TextEncoding::cp866, ""},
      // The first of --help, --version and a bad argument decides.
      {{"--help", "--bogus"}, Action::help, TextEncoding::cp866, ""},
      {{"--bogus", "--help"},
       Action::usage_error,
       TextEncoding::cp866,
       "thermocheck: unrecognized option '--bogus'"},
      {{"--utf8"},
       Action::usage_error,
       TextEncoding::cp866,
       "thermocheck: unrecognized option '--utf8'"},
      {{"--utf-8=yes"},
       Action::usage_error,
       TextEncoding::cp866,
       "thermocheck: option '--utf-8' doesn't allow an argument"},
      {{"--=x"},
       Action::usage_error,
       TextEncoding::cp866,
       "thermocheck: unrecognized option '--=x'"},
      {{"--he=1"},
       Action::usage_error,
       TextEncoding::cp866,
       "thermocheck: option '--help' doesn't allow an argument"},
      {{"-x"}, Action::usage_error, TextEncoding::cp866, "thermocheck: invalid option -- 'x'"},
      {{"-ux"}, Action::usage_error, TextEncoding::cp866, "thermocheck: invalid option -- 'x'"},
      {{"answers.txt"},
       Action::usage_error,
       TextEncoding::cp866,
       "thermocheck: unexpected argument 'answers.txt'"},
      {{"-"}, Action::usage_error, TextEncoding::cp866, "thermocheck: unexpected argument '-'"},
      {{"--", "--help"},
       Action::usage_error,
       TextEncoding::cp866,
       "thermocheck: unexpected argument '--help'"},
      {{"-u", ""}, Action::usage_error, TextEncoding::cp866, "thermocheck: unexpected argument ''"},
  };
  for (const Case& c : cases) {
    std::string shown;
    // Brackets make an empty argument visible: the last row reads " [-u] []".
    for (const char* argument : c.arguments) shown += std::string(" [") + argument + "]";
    SCOPED_TRACE(shown);
    const CommandLine line = parse_command_line(c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.encoding, c.encoding);
    EXPECT_EQ(text_of(line.complaint), c.complaint);
  }
}

TEST(CommandLineTest, TextsArePlainAsciiLines) {
  for (const std::string_view text : {usage_text(), version_text()}) {
    // Ends the test on an empty text, because back() needs at least one character.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    for (const char c : text) {
      // Refuses tabs and carriage returns too. A byte from 128 up fails whether char is signed
      // (negative, below ' ') or unsigned (above '~'); the cast prints its number, not the raw
      // character.
      EXPECT_TRUE(c == '\n' || (c >= ' ' && c <= '~')) << static_cast<int>(c);
    }
  }
}

}  // namespace
}  // namespace thermocheck
