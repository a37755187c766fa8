// --utf-8 against the same sessions in CP866 from a file: the same characters give the same
// values, reports, line ends and exit statuses.

#include <gtest/gtest.h>

#include <string>

#include "tests/byte_expectations.h"
#include "tests/golden_transcript.h"
#include "tests/redirected_run.h"
#include "tests/session_encoding.h"
#include "tests/utf8_session_cases.h"

namespace thermocheck::end_to_end {
namespace {

TEST(Utf8RedirectedTest, InputWithoutCp866FormReadsAsALetter) {
  const RedirectedRun letter = run_redirected("1ж\n", {"--utf-8"});
  expect_same_bytes("stderr", kInvalidIntegerReport, letter.errors);
  for (const auto& [what, typed] : unreadable_utf8_inputs()) {
    SCOPED_TRACE(what);
    const RedirectedRun run = run_redirected(typed + "\n", {"--utf-8"});
    expect_same_bytes("stdout", letter.output, run.output);
    expect_same_bytes("stderr", letter.errors, run.errors);
    EXPECT_EQ(run.end, letter.end);
  }
}

TEST(Utf8RedirectedTest, LongLinesFromAFileContinueAsInCp866) {
  // From a file a line may be longer than one read: 300 letters after «15 » are dropped with
  // the rest of the line in both encodings, though in UTF-8 they span five 132-byte blocks.
  for (const SessionEncoding& encoding : session_encodings()) {
    SCOPED_TRACE(encoding.name);
    const std::string input = bytes_of("15 " + repeat("ж", 300) + R"(\n3.36\n0\n)");
    const RedirectedRun run = run_redirected(encoding.convert(input), encoding.arguments);
    EXPECT_NE(run.output.find(encoding.convert(bytes_of(" Ответ правильный"))), std::string::npos);
    EXPECT_EQ(run.end, ProcessEnd::exited(0));
    EXPECT_EQ(run.errors, "");
  }
}

TEST(Utf8RedirectedTest, ACharacterCutByTheEndOfARecordIsReadOnce) {
  // 131 characters and a lead byte fill the first 132 bytes; the line end that cuts the
  // sequence gives ■ as the record's last character and is itself the next read's first.
  const std::string start = "15" + repeat(" ", 129);
  const std::string rest = "\n3.37\n";
  const RedirectedRun cp866 = run_redirected(start + "\xFE" + rest);
  ASSERT_EQ(cp866.end, ProcessEnd::exited(1));
  const RedirectedRun utf8 = run_redirected(start + "\xD0" + rest, {"--utf-8"}, 10);
  expect_same_bytes("stdout", session_encodings().back().convert(cp866.output), utf8.output);
  expect_same_bytes("stderr", cp866.errors, utf8.errors);
  EXPECT_EQ(utf8.end, cp866.end);
}

}  // namespace
}  // namespace thermocheck::end_to_end
