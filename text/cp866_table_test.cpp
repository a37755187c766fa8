/*
 * Checks the byte-to-character direction of the CP866 table against hand-written pairs, position
 * by position, as each byte stands for exactly one UTF-16 unit.
 */
#include "text/cp866_table.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace thermocheck {
namespace {

using namespace std::string_literals;

TEST(Cp866TableTest, EachByteIsOneBasicPlaneCharacter) {
  struct Case {
    std::string cp866;
    std::u16string utf16;
  };
  // The last pair needs its s suffix: built from plain literals, both strings would end at the
  // leading NUL and nothing would be compared.
  const std::vector<Case> cases = {
      {"15\r\n", u"15\r\n"},
      // " Ответ" in CP866
      {" \x8E\xE2\xA2\xA5\xE2", u" Ответ"},
      {"\x80\x9F\xA0\xAF\xE0\xEF", u"АЯапря"},
      {"\xF0\xF1\xFC\xFE\xFF", u"Ёё№■\u00A0"},
      {"\xB0\xC5\xDB", u"░┼█"},
      {"\0\x1A"s, u"\0\x1A"s},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.cp866.size(), c.utf16.size());
    for (std::size_t i = 0; i < c.cp866.size(); ++i) {
      EXPECT_EQ(cp866_to_unicode(static_cast<unsigned char>(c.cp866[i])),
                static_cast<char32_t>(c.utf16[i]))
          << "byte " << i << " of a CP866 text of " << c.cp866.size() << " bytes";
    }
  }
}

}  // namespace
}  // namespace thermocheck
