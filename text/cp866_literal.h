#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "text/cp866_table.h"

namespace thermocheck {

/// A UTF-8 string literal held as a template argument, so that its CP866 form can be made at
/// compile time.
template <std::size_t N>
struct Utf8Literal {
  std::array<char8_t, N> bytes{};

  // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions): takes a literal
  consteval Utf8Literal(const char8_t (&literal)[N]) {  // NOLINT(*-avoid-c-arrays)
    std::copy_n(literal, N, bytes.begin());
  }

  /// Characters before the terminating NUL: the bytes that do not continue a sequence.
  consteval std::size_t characters() const {
    return static_cast<std::size_t>(std::count_if(bytes.begin(), bytes.end() - 1,
                                                  [](char8_t b) { return (b & 0xC0) != 0x80; }));
  }
};

/// The CP866 byte of one character. A character without one is not a constant expression, so a
/// stray one fails the build.
consteval char cp866_byte(char32_t c) {
  const int byte = unicode_to_cp866(c);
  if (byte < 0) throw "character without a CP866 byte";  // NOLINT(hicpp-exception-baseclass)
  return static_cast<char>(byte);
}

template <Utf8Literal utf8>
consteval std::array<char, utf8.characters()> encode_cp866() {
  std::array<char, utf8.characters()> encoded{};
  std::size_t out = 0;
  for (std::size_t i = 0; i + 1 < utf8.bytes.size();) {
    const auto lead = static_cast<unsigned>(utf8.bytes[i]);
    // One, two or three bytes: the texts hold nothing beyond the Basic Multilingual Plane.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : (lead & 0x0F);
    for (std::size_t k = 1; k < length; ++k) {
      c = (c << 6) | (static_cast<unsigned>(utf8.bytes[i + k]) & 0x3F);
    }
    encoded[out++] = cp866_byte(c);
    i += length;
  }
  return encoded;
}

template <Utf8Literal utf8>
inline constexpr std::array<char, utf8.characters()> kCp866Bytes = encode_cp866<utf8>();

/// The CP866 bytes of a UTF-8 literal, made at compile time: cp866<u8" Ответ">().
template <Utf8Literal utf8>
constexpr std::string_view cp866() {
  return {kCp866Bytes<utf8>.data(), kCp866Bytes<utf8>.size()};
}

}  // namespace thermocheck
