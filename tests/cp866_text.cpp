/*
 * Converts between UTF-8 and CP866 by way of Unicode code points, for ASCII and the Russian
 * letters. cp866_of and letter_of are inverse mappings and must change together. Both conversions
 * to UTF-8 share the loop in letters_to_utf8 and differ only in their callback for a byte without
 * a letter: one throws, the other writes an escape.
 */
#include "tests/cp866_text.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace thermocheck::end_to_end {
namespace {

// The Cyrillic block of Unicode against CP866: А-Я U+0410-042F → 0x80-0x9F,
// а-п U+0430-043F → 0xA0-0xAF, р-я U+0440-044F → 0xE0-0xEF, Ё U+0401 → 0xF0, ё U+0451 → 0xF1.
int cp866_of(char32_t letter) {
  // п lies 0x2F past А and gives 0xAF. The same offset would put р at 0xB0, so the letters from р
  // on need their own range.
  if (letter >= U'А' && letter <= U'п') return 0x80 + static_cast<int>(letter - U'А');
  if (letter >= U'р' && letter <= U'я') return 0xE0 + static_cast<int>(letter - U'р');
  if (letter == U'Ё') return 0xF0;
  if (letter == U'ё') return 0xF1;
  return -1;
}

char32_t letter_of(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0xAF) return U'А' + (byte - 0x80u);
  if (byte >= 0xE0 && byte <= 0xEF) return U'р' + (byte - 0xE0u);
  if (byte == 0xF0) return U'Ё';
  if (byte == 0xF1) return U'ё';
  // Zero can stand for "no letter" because letters_to_utf8 handles bytes below 0x80, NUL included,
  // before it calls this.
  return 0;
}

void append_utf8(std::string& out, char32_t letter) {
  // Only two-byte sequences occur: the Cyrillic block lies in U+0400-04FF.
  out += static_cast<char>(0xC0 | (letter >> 6));
  out += static_cast<char>(0x80 | (letter & 0x3F));
}

/// ASCII and the Russian letters in UTF-8; `other` deals with any other byte.
template <typename Other>
std::string letters_to_utf8(std::string_view cp866, Other other) {
  std::string out;
  for (const char c : cp866) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else if (const char32_t letter = letter_of(byte); letter != 0) {
      append_utf8(out, letter);
    } else {
      other(out, byte);
    }
  }
  return out;
}

}  // namespace

std::string utf8_to_cp866(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      continue;
    }
    // Accepts only lead bytes of the form 110xxxxx, and stops at a lead byte that ends the text
    // before the trail byte is read.
    if ((lead & 0xE0) != 0xC0 || i + 1 >= utf8.size()) {
      throw std::invalid_argument("not a two-byte UTF-8 sequence in: " + std::string(utf8));
    }
    const auto trail = static_cast<unsigned char>(utf8[++i]);
    // For А, the bytes 0xD0 0x90 give 0x10 << 6 | 0x10 = 0x410, which cp866_of maps to 0x80.
    const char32_t letter = (char32_t{lead & 0x1Fu} << 6) | (trail & 0x3Fu);
    const int byte = cp866_of(letter);
    // The mask above drops the top two bits of the trail byte, so they are checked here; otherwise
    // 0xD0 0x10 would also pass as А.
    if ((trail & 0xC0) != 0x80 || byte < 0) {
      throw std::invalid_argument("character without a CP866 form in: " + std::string(utf8));
    }
    out += static_cast<char>(byte);
  }
  return out;
}

std::string dialogue_to_utf8(std::string_view cp866) {
  return letters_to_utf8(cp866, [](std::string&, unsigned char) {
    throw std::invalid_argument("a byte that is neither ASCII nor a Russian letter");
  });
}

std::string cp866_to_utf8(std::string_view cp866) {
  return letters_to_utf8(cp866, [](std::string& out, unsigned char byte) {
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02X", byte);
    out += escape;
  });
}

}  // namespace thermocheck::end_to_end
