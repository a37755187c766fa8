#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "text/cp866_table.h"
#include "text/utf8_decoder.h"

namespace thermocheck {

/// Never defined and not constexpr: a call of it is no constant expression, so compiling one
/// fails. It names the fault in the compiler's message, and needs no exceptions.
void character_without_a_cp866_byte();

/// The CP866 byte of one character. A character without one, or an ill-formed piece of UTF-8,
/// is not a constant expression, so a stray one fails the build.
consteval char cp866_byte(char32_t c) {
  const int byte = unicode_to_cp866(c);
  if (byte < 0) character_without_a_cp866_byte();
  return static_cast<char>(byte);
}

/// A UTF-8 string literal held as a template argument, so that its CP866 form can be made at
/// compile time.
template <std::size_t N>
struct Utf8Literal {
  std::array<char8_t, N> bytes{};

  // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions): takes a literal
  consteval Utf8Literal(const char8_t (&literal)[N]) {  // NOLINT(*-avoid-c-arrays)
    std::copy_n(literal, N, bytes.begin());
  }

  /// The characters before the terminating NUL in CP866, one byte each, in the first `size`
  /// bytes of `cp866` (there are never more characters than bytes).
  struct Cp866Form {
    std::array<char, N> cp866{};
    std::size_t size = 0;
  };

  consteval Cp866Form cp866_form() const {
    Cp866Form form;
    Utf8CodePointDecoder decoder;
    for (std::size_t i = 0; i + 1 < N; ++i) {
      append(form, decoder.feed(static_cast<unsigned char>(bytes[i])));
    }
    append(form, decoder.finish());
    return form;
  }

  consteval std::size_t characters() const { return cp866_form().size; }

 private:
  static consteval void append(Cp866Form& form, const Utf8CodePointDecoder::CodePoints& decoded) {
    for (std::size_t i = 0; i < decoded.count; ++i) {
      form.cp866[form.size++] = cp866_byte(decoded.values[i]);
    }
  }
};

template <Utf8Literal utf8>
consteval std::array<char, utf8.characters()> encode_cp866() {
  constexpr auto form = utf8.cp866_form();
  std::array<char, form.size> encoded{};
  std::copy_n(form.cp866.begin(), form.size, encoded.begin());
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
