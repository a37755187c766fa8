// Free-form input read from a file by the real program: the forms that select a problem, and
// the input errors with their reports.

#include <gtest/gtest.h>

#include <string>

#include "tests/byte_expectations.h"
#include "tests/golden_transcript.h"
#include "tests/redirected_run.h"
#include "tests/transcript_notation.h"

namespace thermocheck::end_to_end {
namespace {

TEST(RedirectedInputTest, IntegerFormsSelectProblem15) {
  const std::string asked_and_right = bytes_of(
      "{@opening_screen}{@number_prompt}\\r\\n{21 blanks}\\r\\n Введите ответ задачи\\r\\n"
      "{25 blanks}\\r\\n{25 blanks}\\r\\n Ответ правильный\\r\\n{@number_prompt}{@stop}");
  const std::string forms[] = {
      "+15",
      "015",
      "16#F",
      "  15  ",
      "15 abc",
      "15,16",
      "15/",
      "3*15",
      // Empty and blank lines are passed over.
      "\n  \n15",
      // «1*» is a count of one: the value comes from the next line.
      "1*\n15",
      // A line longer than one 132-byte read is one line: the rest after 15 is dropped.
      "15 /" + std::string(300, 'x'),
  };
  for (const std::string& form : forms) {
    SCOPED_TRACE("input line «" + form + "»");
    const RedirectedRun run = run_redirected(form + "\n3.36\n0\n");
    expect_same_bytes("stdout", asked_and_right, run.output);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.end, ProcessEnd::exited(0));
  }
}

struct InputError {
  const char* input;
  const char* report;  ///< the two report lines after "run-time error "
};

TEST(RedirectedInputTest, InputErrorsEndTheRunWithTheirReport) {
  // Each error ends the run with status 1; the closing step ends the record left open by the
  // prompt: the number prompt's blank record, or the answer prompt's.
  const std::string number_prompt_open = bytes_of("{@number_prompt}\\r\\n");
  const std::string answer_prompt_open = bytes_of(" Введите ответ задачи\\r\\n{25 blanks}\\r\\n");
  const InputError errors[] = {
      {"2147483648\n", "F6100: READ(CON)\r\n- INTEGER overflow on input"},
      {"-2147483648\n", "F6100: READ(CON)\r\n- INTEGER overflow on input"},
      {"1e3\n", "F6101: READ(CON)\r\n- invalid INTEGER"},
      {"16#1#2\n", "F6302: READ(CON)\r\n- multiple radix specifiers"},
      {"37#1\n", "F6303: READ(CON)\r\n- illegal radix specifier"},
      {"(5)\n", "F6504: READ(CON)\r\n- invalid number in input"},
      {"2*3*4\n", "F6503: READ(CON)\r\n- multiple repeat field"},
      {"0*5\n", "F6502: READ(CON)\r\n- positive integer expected in repeat field"},
      {"\x1A\r\n", "F6501: READ(CON)\r\n- end of file encountered"},
      {"15\n1e39\n", "F6104: READ(CON)\r\n- REAL math overflow"},
      {"15\n-3.4028236e38\n", "F6104: READ(CON)\r\n- REAL math overflow"},
      {"15\n'5'\n", "F6504: READ(CON)\r\n- invalid number in input"},
      {"15\n..5\n", "F6102: READ(CON)\r\n- REAL indefinite ( uninitialized or previous error )"},
      {"15\n1.5e\n", "F6103: READ(CON)\r\n- invalid REAL"},
  };
  for (const InputError& error : errors) {
    SCOPED_TRACE("input «" + render_notation(error.input) + "»");
    const RedirectedRun run = run_redirected(error.input);
    const std::string_view input = error.input;
    const std::string& open = input.starts_with("15\n") ? answer_prompt_open : number_prompt_open;
    EXPECT_TRUE(run.output.ends_with(open)) << render_notation(run.output);
    expect_same_bytes("stderr", "\r\nrun-time error " + std::string(error.report) + "\r\n",
                      run.errors);
    EXPECT_EQ(run.end, ProcessEnd::exited(1));
  }
}

TEST(RedirectedInputTest, UnitTypedAfterTheAnswerIsInvalidReal) {
  // Only a blank ends the number: 3.36 followed by кДж is one text with letters left over.
  const RedirectedRun glued = run_redirected("15\n" + bytes_of("3.36кДж") + "\n");
  expect_same_bytes("stderr", "\r\nrun-time error F6103: READ(CON)\r\n- invalid REAL\r\n",
                    glued.errors);
  EXPECT_EQ(glued.end, ProcessEnd::exited(1));

  const RedirectedRun apart = run_redirected("15\n" + bytes_of("3.36 кДж") + "\n0\n");
  EXPECT_NE(apart.output.find(bytes_of(" Ответ правильный")), std::string::npos);
  EXPECT_EQ(apart.end, ProcessEnd::exited(0));
}

}  // namespace
}  // namespace thermocheck::end_to_end
