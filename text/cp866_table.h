#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace thermocheck {

/// The Unicode character of every CP866 byte from 0x80 to 0xFF (IBM code page 866); the bytes
/// below 0x80 are ASCII and stand for themselves.
inline constexpr std::array<char16_t, 128> kCp866UpperHalf = {
    // 0x80-0x9F: А-Я, U+0410-U+042F.
    u'А', u'Б', u'В', u'Г', u'Д', u'Е', u'Ж', u'З', u'И', u'Й', u'К', u'Л', u'М', u'Н', u'О', u'П',
    u'Р', u'С', u'Т', u'У', u'Ф', u'Х', u'Ц', u'Ч', u'Ш', u'Щ', u'Ъ', u'Ы', u'Ь', u'Э', u'Ю', u'Я',
    // 0xA0-0xAF: а-п, U+0430-U+043F.
    u'а', u'б', u'в', u'г', u'д', u'е', u'ж', u'з', u'и', u'й', u'к', u'л', u'м', u'н', u'о', u'п',
    // 0xB0-0xDF: shades, box drawing and blocks.
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    // 0xE0-0xEF: р-я, U+0440-U+044F.
    u'р', u'с', u'т', u'у', u'ф', u'х', u'ц', u'ч', u'ш', u'щ', u'ъ', u'ы', u'ь', u'э', u'ю', u'я',
    // 0xF0-0xFF: Ё ё Є є Ї ї Ў ў, degree, bullet operator, middle dot, square root, numero,
    // currency sign, black square and the no-break space.
    u'Ё', u'ё', u'Є', u'є', u'Ї', u'ї', u'Ў', u'ў', u'°', u'∙', u'·', u'√', u'№', u'¤', u'■',
    u'\u00A0'};

/// What a character without a CP866 form reads as: 0xFE, the black square ■. It is no digit,
/// sign, exponent letter or separator, so it ends a number read the way a Cyrillic letter does.
inline constexpr unsigned char kNoCp866Form = 0xFE;

/// The Unicode character of a CP866 byte.
constexpr char32_t cp866_to_unicode(unsigned char byte) {
  return byte < 0x80 ? char32_t{byte} : char32_t{kCp866UpperHalf[byte - 0x80u]};
}

/// The CP866 byte of a Unicode character, or -1 when CP866 has none.
constexpr int unicode_to_cp866(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  // The Russian letters, almost all that is ever typed, without a search.
  if (c >= U'А' && c <= U'п') return 0x80 + static_cast<int>(c - U'А');
  if (c >= U'р' && c <= U'я') return 0xE0 + static_cast<int>(c - U'р');
  for (std::size_t i = 0; i < kCp866UpperHalf.size(); ++i) {
    if (kCp866UpperHalf[i] == c) return 0x80 + static_cast<int>(i);
  }
  return -1;
}

/// The CP866 byte that a character of the input reads as: its own, or kNoCp866Form.
constexpr char cp866_input_byte(char32_t c) {
  const int byte = unicode_to_cp866(c);
  return static_cast<char>(byte < 0 ? kNoCp866Form : byte);
}

/// The bytes of one character in UTF-8: one, two or three of them, as the table holds nothing
/// beyond the Basic Multilingual Plane.
struct Utf8Sequence {
  std::array<char, 3> bytes{};
  std::uint8_t length = 0;
};

constexpr Utf8Sequence utf8_sequence(char32_t c) {
  Utf8Sequence sequence;
  if (c < 0x80) {
    sequence.bytes[0] = static_cast<char>(c);
    sequence.length = 1;
  } else if (c < 0x800) {
    sequence.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
    sequence.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
    sequence.length = 2;
  } else {
    sequence.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
    sequence.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    sequence.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
    sequence.length = 3;
  }
  return sequence;
}

/// The UTF-8 form of every CP866 byte, made at compile time.
inline constexpr std::array<Utf8Sequence, 256> kCp866AsUtf8 = [] {
  std::array<Utf8Sequence, 256> table{};
  for (std::size_t byte = 0; byte < table.size(); ++byte) {
    table[byte] = utf8_sequence(cp866_to_unicode(static_cast<unsigned char>(byte)));
  }
  return table;
}();

namespace cp866_table_checks {

/// Every byte maps to one character that maps back to it: no two bytes share a character,
/// ASCII stands for itself, and no upper-half byte is ASCII or a surrogate.
constexpr bool every_byte_round_trips() {
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char32_t c = cp866_to_unicode(static_cast<unsigned char>(byte));
    if (byte < 0x80 && c != byte) return false;
    if (byte >= 0x80 && (c < 0x80 || (c >= 0xD800 && c <= 0xDFFF))) return false;
    if (unicode_to_cp866(c) != static_cast<int>(byte)) return false;
  }
  return true;
}
static_assert(every_byte_round_trips());
static_assert(kCp866UpperHalf[0x20] == u'а' && kCp866UpperHalf[0x60] == u'р');
static_assert(cp866_to_unicode(kNoCp866Form) == U'■');
static_assert(unicode_to_cp866(U'€') == -1 && unicode_to_cp866(0x1F600) == -1);

}  // namespace cp866_table_checks

}  // namespace thermocheck
