#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace thermocheck {

/// Decodes UTF-8 into code points one byte at a time, so that a sequence cut by the end of one
/// read is completed by the next. It serves the program's input (Utf8Decoder below) at run time
/// and its CP866 literals (text/cp866_literal.h) while compiling.
///
/// Each maximal ill-formed piece of a sequence (a stray continuation byte, a byte that can
/// never occur, a sequence cut short, an overlong form, a surrogate, a code point above
/// U+10FFFF) decodes as one kIllFormed: nothing is dropped or merged.
class Utf8CodePointDecoder {
 public:
  /// What an ill-formed piece decodes as: a value above U+10FFFF, so no character.
  static constexpr char32_t kIllFormed = 0x110000;

  /// The code points one byte completes: none, one, or two (a cut sequence and the character
  /// that cut it).
  struct CodePoints {
    std::array<char32_t, 2> values{};
    std::uint8_t count = 0;
  };

  constexpr CodePoints feed(unsigned char byte) {
    CodePoints out;
    if (missing_ == 0) {
      start(byte, out);
      return out;
    }
    if (byte < lowest_ || byte > highest_) {
      // The sequence is cut here: what came of it is one piece, and this byte starts anew.
      missing_ = 0;
      out.values[out.count++] = kIllFormed;
      start(byte, out);
      return out;
    }
    lowest_ = 0x80;
    highest_ = 0xBF;
    code_ = (code_ << 6) | (byte & 0x3Fu);
    if (--missing_ == 0) out.values[out.count++] = code_;
    return out;
  }

  /// The input has ended: a cut sequence still open becomes one piece.
  constexpr CodePoints finish() {
    CodePoints out;
    if (missing_ != 0) {
      missing_ = 0;
      out.values[out.count++] = kIllFormed;
    }
    return out;
  }

  /// Part of a character has come and the rest is still to come.
  constexpr bool inside_sequence() const { return missing_ != 0; }

 private:
  /// Starts a character with `byte`, or gives it at once when it stands alone.
  constexpr void start(unsigned char byte, CodePoints& out) {
    lowest_ = 0x80;
    highest_ = 0xBF;
    if (byte < 0x80) {
      out.values[out.count++] = byte;
    } else if (byte >= 0xC2 && byte <= 0xDF) {
      code_ = byte & 0x1Fu;
      missing_ = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      code_ = byte & 0x0Fu;
      missing_ = 2;
      if (byte == 0xE0) lowest_ = 0xA0;   // below: an overlong form of U+0000-07FF
      if (byte == 0xED) highest_ = 0x9F;  // above: the surrogates U+D800-DFFF
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      code_ = byte & 0x07u;
      missing_ = 3;
      if (byte == 0xF0) lowest_ = 0x90;   // below: an overlong form of U+0000-FFFF
      if (byte == 0xF4) highest_ = 0x8F;  // above: beyond U+10FFFF
    } else {
      // A continuation byte alone, C0 and C1 (only ever overlong), F5-FF (never in UTF-8).
      out.values[out.count++] = kIllFormed;
    }
  }

  char32_t code_ = 0;
  /// Continuation bytes still missing, and the range the next one must lie in (narrower than
  /// 80-BF after E0, ED, F0 and F4, which rules out overlong forms, surrogates and values
  /// above U+10FFFF at the first byte that shows them).
  std::uint8_t missing_ = 0;
  unsigned char lowest_ = 0x80;
  unsigned char highest_ = 0xBF;
};

/// Turns a stream of UTF-8 bytes into CP866 characters, one byte at a time.
///
/// A character without a CP866 form, and each ill-formed piece, reads as one kNoCp866Form. A
/// byte-order mark at the very start of the input is the file's signature, not text, and reads
/// as nothing.
///
///   "Ответ"             -> 8E E2 A2 A5 E2
///   "3\xD0"  "\xB5"     -> 33 A5 (the sequence spans two reads)
///   "\xE0\x80\x80"      -> FE FE FE (overlong: E0 cannot be followed by 80)
///   "\xF0\x9F\x98\x80"  -> FE (U+1F600 has no CP866 form)
class Utf8Decoder {
 public:
  /// The characters one byte completes: none, one, or two.
  struct Characters {
    std::array<char, 2> chars{};
    std::uint8_t count = 0;
  };

  Characters feed(unsigned char byte) { return characters_of(code_points_.feed(byte)); }
  /// The input has ended: a cut sequence still open becomes one character.
  Characters finish() { return characters_of(code_points_.finish()); }
  /// Part of a character has come and the rest is still to come.
  bool inside_sequence() const { return code_points_.inside_sequence(); }

 private:
  Characters characters_of(const Utf8CodePointDecoder::CodePoints& decoded);

  Utf8CodePointDecoder code_points_;
  bool at_start_ = true;
};

}  // namespace thermocheck
