/*
 * Compares the text for table entries, for numbers outside the table and for a copied object with
 * exact strings.
 */
#include "app/error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>

namespace thermocheck {
namespace {

TEST(ErrorTextTest, NamesWriteFailuresAsTheCLibraryDoes) {
  const struct {
    int error;
    const char* text;
  } cases[] = {
      {ENOSPC, "No space left on device"},
      {EFBIG, "File too large"},
      {EPIPE, "Broken pipe"},
      {EIO, "Input/output error"},
      {EBADF, "Bad file descriptor"},
      {EACCES, "Permission denied"},
      {EAGAIN, "Resource temporarily unavailable"},
      {EROFS, "Read-only file system"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorText(c.error).text(), c.text) << c.error;
  }
}

TEST(ErrorTextTest, AnyOtherNumberIsUnknownWithItsValue) {
  EXPECT_EQ(ErrorText(123456).text(), "Unknown error 123456");
  // The longest number, sign included, brings the text to 25 characters, which have to fit the
  // 32-character array.
  EXPECT_EQ(ErrorText(INT_MIN).text(), "Unknown error -2147483648");
  EXPECT_EQ(ErrorText(INT_MAX).text(), "Unknown error 2147483647");
}

TEST(ErrorTextTest, ACopyKeepsItsText) {
  const ErrorText original(98765);
  // The number is outside the table, so its text sits in the object's array and is copied with it.
  const ErrorText copy = original;
  EXPECT_EQ(copy.text(), "Unknown error 98765");
}

}  // namespace
}  // namespace thermocheck
