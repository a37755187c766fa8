// The program's arguments: what each prints, on which stream, and the exit status.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/byte_expectations.h"
#include "tests/cp866_text.h"
#include "tests/full_output.h"
#include "tests/golden_transcript.h"
#include "tests/program_command.h"
#include "tests/redirected_run.h"
#include "tests/transcript_notation.h"

namespace thermocheck::end_to_end {
namespace {

TEST(CommandLineTest, EachArgumentCase) {
  const std::string usage = load_fragment(
      program_form() == ProgramForm::windows ? "usage_windows" : "usage", golden_context());
  const std::string version = load_fragment("version", golden_context());

  // The dialogue of «0» in UTF-8, for the options that choose it.
  const std::string stop_utf8 = dialogue_to_utf8(load_golden("stop_at_first_prompt").output);

  const struct {
    std::vector<std::string> arguments;
    std::string output;
    std::string errors;
    int status;
  } cases[] = {
      {{"--help"}, usage, "", 0},
      {{"--version"}, version, "", 0},
      {{"-u"}, stop_utf8, "", 0},
      {{"--utf-8"}, stop_utf8, "", 0},
      {{"--bogus"}, "", "thermocheck: unrecognized option '--bogus'\n" + usage, 2},
      {{"-x"}, "", "thermocheck: invalid option -- 'x'\n" + usage, 2},
      {{"answers.txt"}, "", "thermocheck: unexpected argument 'answers.txt'\n" + usage, 2},
      {{"--utf-8", "extra"}, "", "thermocheck: unexpected argument 'extra'\n" + usage, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    // Every case is given the input «0», which only a dialogue reads.
    const RedirectedRun run = run_redirected("0\n", c.arguments);
    expect_same_bytes("stdout", c.output, run.output);
    expect_same_bytes("stderr", c.errors, run.errors);
    EXPECT_EQ(run.end, ProcessEnd::exited(c.status));
  }
}

// The longest command lines the system passes are taken whole, as short ones are: the options,
// or the first argument that is not one.
TEST(CommandLineTest, LongCommandLines) {
  if (program_form() == ProgramForm::windows) {
    GTEST_SKIP() << "a Windows command line holds at most 32 767 characters";
  }
  const std::string usage = load_fragment("usage", golden_context());
  const std::string stop_utf8 = dialogue_to_utf8(load_golden("stop_at_first_prompt").output);
  const std::string long_argument(100000, 'x');
  // Half of what the system passes to a program, in options of two characters: each takes its
  // NUL and an 8-byte pointer of it.
  const auto half_the_limit = static_cast<std::size_t>(sysconf(_SC_ARG_MAX)) / 2 / 11;
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string output;
    std::string errors;
    int status;
  } cases[] = {
      {"13 046 times -u", std::vector<std::string>(13046, "-u"), stop_utf8, "", 0},
      {"-u, half the system's limit", std::vector<std::string>(half_the_limit, "-u"), stop_utf8, "",
       0},
      {"three arguments of 100 000 bytes",
       {long_argument, long_argument, long_argument},
       "",
       "thermocheck: unexpected argument '" + long_argument + "'\n" + usage,
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RedirectedRun run = run_redirected("0\n", c.arguments);
    expect_same_bytes("stdout", c.output, run.output);
    expect_same_bytes("stderr", c.errors, run.errors);
    EXPECT_EQ(run.end, ProcessEnd::exited(c.status));
  }
}

// A script that trusts the status must see that the text it asked for was not all written.
TEST_F(FullOutputTest, HelpAndVersionFail) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    const RedirectedRun run = run_redirected_to("", full(), {option});
    expect_same_bytes("stderr", "thermocheck: write error: No space left on device\n", run.errors);
    EXPECT_EQ(run.end, ProcessEnd::exited(1));
  }
}

TEST(CommandLineTest, HelpAndVersionToAClosedOutputFail) {
  if (program_emulator().find("node") != std::string::npos) {
    GTEST_SKIP() << "node opens /dev/null on a closed standard stream before the program starts";
  }
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    const RedirectedRun run = run_redirected_to("", kClosedOutput, {option});
    expect_same_bytes("stderr", "thermocheck: write error: Bad file descriptor\n", run.errors);
    EXPECT_EQ(run.end, ProcessEnd::exited(1));
  }
}

}  // namespace
}  // namespace thermocheck::end_to_end
