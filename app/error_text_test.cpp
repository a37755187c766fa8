#include "app/error_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstring>
#include <string>
#include <string_view>

namespace thermocheck {
namespace {

// The GNU C library is the oracle of the texts: its strerror in the "C" locale. Other C
// libraries word theirs otherwise, and the program keeps the GNU texts there too.
TEST(ErrorTextTest, NamesWriteFailuresAsTheGnuCLibraryDoesInTheCLocale) {
#if defined(__GLIBC__)
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  for (const KnownError& known : kKnownErrors) {
    EXPECT_EQ(ErrorText(known.error).text(), std::string_view(std::strerror(known.error)))
        << known.error;
  }
  std::setlocale(LC_ALL, previous.c_str());
#else
  GTEST_SKIP() << "the texts are the GNU C library's, which is not this platform's";
#endif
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
