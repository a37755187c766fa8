/*
 * Maps decoded code points to CP866 bytes, remembering across calls whether anything has been
 * decoded yet.
 */
#include "text/utf8_decoder.h"

#include "text/cp866_table.h"

namespace thermocheck {

namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;

}  // namespace

Utf8Decoder::Characters Utf8Decoder::characters_of(
    const Utf8CodePointDecoder::CodePoints& decoded) {
  Characters out;
  for (std::size_t i = 0; i < decoded.count; ++i) {
    const char32_t c = decoded.values[i];
    const bool first = at_start_;
    // Cleared by whatever comes first, even an ill-formed piece, so the second of two leading
    // marks reads as FE.
    at_start_ = false;
    if (first && c == kByteOrderMark) continue;
    out.chars[out.count++] = c == Utf8CodePointDecoder::kIllFormed ? static_cast<char>(kNoCp866Form)
                                                                   : cp866_input_byte(c);
  }
  return out;
}

}  // namespace thermocheck
