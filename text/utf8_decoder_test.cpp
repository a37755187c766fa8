#include "text/utf8_decoder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>

#include "text/cp866_table.h"

namespace thermocheck {
namespace {

const std::string kUnreadable(1, static_cast<char>(kNoCp866Form));

/// Whether the code-point decoder gives `expected` for `utf8` and the end of the input.
constexpr bool decodes_to(std::string_view utf8, std::initializer_list<char32_t> expected) {
  Utf8CodePointDecoder decoder;
  const char32_t* next = expected.begin();
  bool same = true;
  const auto compare = [&](const Utf8CodePointDecoder::CodePoints& decoded) {
    for (std::size_t i = 0; i < decoded.count; ++i) {
      same = same && next != expected.end() && *next++ == decoded.values[i];
    }
  };
  for (const char byte : utf8) compare(decoder.feed(static_cast<unsigned char>(byte)));
  compare(decoder.finish());
  return same && next == expected.end();
}

// Worked while compiling, as the CP866 literals are: code points keep their value whether or
// not CP866 has them, and each ill-formed piece is one kIllFormed.
constexpr char32_t kIllFormed = Utf8CodePointDecoder::kIllFormed;
static_assert(decodes_to("a\u20AC\U0001F600", {U'a', 0x20AC, 0x1F600}));
static_assert(decodes_to("\xEF\xBB\xBF", {0xFEFF}));  // the mark is the input's business
static_assert(decodes_to("\xE0\x80\xD0\xB5\xE2\x82", {kIllFormed, kIllFormed, U'е', kIllFormed}));
static_assert(!decodes_to("\xD0\xB5", {U'е', U'е'}) && !decodes_to("\xD0\xB5", {}));
// Each lead byte of four gives its three bits: F1 and F3 have the lowest one set.
static_assert(decodes_to("\xF0\x90\x80\xB1\xF1\x80\x80\xB1\xF2\x80\x80\xB1\xF3\x80\x80\xB5",
                         {0x10031, 0x40031, 0x80031, 0xC0035}));
static_assert(decodes_to("\xF4\x8F\xBF\xBF", {0x10FFFF}));

/// Decodes `bytes`, then the end of the input.
std::string decode(std::string_view bytes) {
  Utf8Decoder decoder;
  std::string out;
  const auto append = [&out](const Utf8Decoder::Characters& c) {
    out.append(c.chars.data(), c.count);
  };
  for (const char byte : bytes) append(decoder.feed(static_cast<unsigned char>(byte)));
  append(decoder.finish());
  return out;
}

struct Case {
  const char* what;
  std::string_view utf8;
  std::string_view cp866;
};

// The CP866 side is written as bytes; FE is the character every unreadable piece reads as.
constexpr Case kCases[] = {
    {"ASCII", "3.36e-3 ,/*'()", "3.36e-3 ,/*'()"},
    {"control bytes stay", std::string_view("\r\n\x1A\t\0", 5),
     std::string_view("\r\n\x1A\t\0", 5)},
    {"Russian letters", "Ответ ёЁ", "\x8E\xE2\xA2\xA5\xE2 \xF1\xF0"},
    {"the rest of the upper half", "░╬█°√№■\u00A0", "\xB0\xCE\xDB\xF8\xFB\xFC\xFE\xFF"},
    {"a character CP866 lacks", "a€b",
     "a\xFE"
     "b"},
    {"four bytes, one character", "\xF0\x9F\x98\x80!", "\xFE!"},
    {"four bytes led by F1 and F3, never a digit", "\xF1\x80\x80\xB1\xF3\x80\x80\xB5", "\xFE\xFE"},
    {"continuation bytes alone", "\x80\xBF", "\xFE\xFE"},
    {"bytes that never occur", "\xC0\xC1\xF5\xFF", "\xFE\xFE\xFE\xFE"},
    {"overlong two bytes", "\xC0\xAF", "\xFE\xFE"},
    {"overlong three bytes", "\xE0\x80\xAF", "\xFE\xFE\xFE"},
    {"overlong four bytes", "\xF0\x80\x80\xAF", "\xFE\xFE\xFE\xFE"},
    {"surrogate", "\xED\xA0\x80", "\xFE\xFE\xFE"},
    {"above U+10FFFF", "\xF4\x90\x80\x80", "\xFE\xFE\xFE\xFE"},
    {"largest code point", "\xF4\x8F\xBF\xBF", "\xFE"},
    {"cut by ASCII",
     "\xD0"
     "5",
     "\xFE"
     "5"},
    {"cut by a line end", "\xE2\x82\n", "\xFE\n"},
    {"cut by another lead byte", "\xD0\xD0\xB5", "\xFE\xA5"},
    {"three of four, then a letter", "\xF0\x9F\x98\xD0\xB0", "\xFE\xA0"},
    {"cut by the end of the input", "1\xE2\x82", "1\xFE"},
    {"byte-order mark at the start",
     "\xEF\xBB\xBF"
     "15",
     "15"},
    {"byte-order mark later", "1\xEF\xBB\xBF", "1\xFE"},
    {"byte-order mark twice", "\xEF\xBB\xBF\xEF\xBB\xBF", "\xFE"},
};

TEST(Utf8DecoderTest, DecodesEveryCase) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decode(c.utf8), std::string(c.cp866));
  }
}

TEST(Utf8DecoderTest, EveryCp866CharacterComesBack) {
  for (unsigned byte = 0; byte < 256; ++byte) {
    const Utf8Sequence& utf8 = kCp866AsUtf8[byte];
    Utf8Decoder decoder;
    // A leading "x" keeps the no-break space and friends away from the start-of-input rule.
    (void)decoder.feed('x');
    std::string out;
    for (std::uint8_t i = 0; i < utf8.length; ++i) {
      const auto c = decoder.feed(static_cast<unsigned char>(utf8.bytes[i]));
      out.append(c.chars.data(), c.count);
    }
    EXPECT_EQ(out, std::string(1, static_cast<char>(byte))) << "byte " << byte;
  }
}

/// The decoding by Unicode's definition, over the whole text at once: at each place the
/// longest start of a well-formed sequence (the table of well-formed byte sequences) is taken;
/// a whole one is a character, a part of one, or a byte that starts none, is one unreadable.
std::string decode_whole(std::string_view bytes) {
  const auto in = [](unsigned char b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
  std::string out;
  bool first = true;
  for (std::size_t at = 0; at < bytes.size();) {
    const auto b0 = static_cast<unsigned char>(bytes[at]);
    std::size_t length = 1;
    unsigned lo = 0x80;
    unsigned hi = 0xBF;
    if (b0 < 0x80) {
      length = 1;
    } else if (in(b0, 0xC2, 0xDF)) {
      length = 2;
    } else if (in(b0, 0xE0, 0xEF)) {
      length = 3;
      lo = b0 == 0xE0 ? 0xA0 : 0x80;
      hi = b0 == 0xED ? 0x9F : 0xBF;
    } else if (in(b0, 0xF0, 0xF4)) {
      length = 4;
      lo = b0 == 0xF0 ? 0x90 : 0x80;
      hi = b0 == 0xF4 ? 0x8F : 0xBF;
    } else {
      length = 0;  // starts no sequence
    }
    std::size_t good = length == 0 ? 0 : 1;
    while (good < length && at + good < bytes.size()) {
      const auto b = static_cast<unsigned char>(bytes[at + good]);
      if (!(good == 1 ? in(b, lo, hi) : in(b, 0x80, 0xBF))) break;
      ++good;
    }
    if (length != 0 && good == length) {
      char32_t c = length == 1 ? b0 : b0 & (0xFFu >> (length + 1));
      for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (bytes[at + k] & 0x3F);
      const int byte = unicode_to_cp866(c);
      if (!(first && c == 0xFEFF))
        out += byte < 0 ? kUnreadable : std::string(1, static_cast<char>(byte));
      at += length;
    } else {
      out += kUnreadable;
      at += good == 0 ? 1 : good;
    }
    first = false;
  }
  return out;
}

TEST(Utf8DecoderTest, AgreesWithTheWholeTextDecodingOnRandomBytes) {
  // Bytes drawn mostly from the places where UTF-8 has its edges.
  constexpr unsigned char kEdges[] = {0x00, 0x0A, 0x31, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0,
                                      0xBF, 0xC0, 0xC1, 0xC2, 0xD0, 0xDF, 0xE0, 0xE2, 0xED,
                                      0xEE, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xBB};
  std::mt19937 random(20261222);
  for (int round = 0; round < 200000; ++round) {
    std::string bytes(random() % 9, '\0');
    for (char& b : bytes) {
      b = static_cast<char>(random() % 4 == 0 ? random() % 256
                                              : kEdges[random() % std::size(kEdges)]);
    }
    ASSERT_EQ(decode(bytes), decode_whole(bytes)) << ::testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace thermocheck
