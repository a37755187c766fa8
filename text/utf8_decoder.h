#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace thermocheck {

/// Turns a stream of UTF-8 bytes into CP866 characters, one byte at a time, so that a sequence
/// cut by the end of one read is completed by the next.
///
/// A character without a CP866 form, and each maximal ill-formed piece of a sequence (a stray
/// continuation byte, a byte that can never occur, a sequence cut short, an overlong form, a
/// surrogate, a code point above U+10FFFF), reads as one kNoCp866Form: nothing is dropped or
/// merged. A byte-order mark at the very start of the input is the file's signature, not text,
/// and reads as nothing.
///
///   "Ответ"             -> 8E E2 A2 A5 E2
///   "3\xD0"  "\xB5"     -> 33 A5 (the sequence spans two reads)
///   "\xE0\x80\x80"      -> FE FE FE (overlong: E0 cannot be followed by 80)
///   "\xF0\x9F\x98\x80"  -> FE (U+1F600 has no CP866 form)
class Utf8Decoder {
 public:
  /// The characters one byte completes: none, one, or two (a cut sequence and the character
  /// that cut it).
  struct Characters {
    std::array<char, 2> chars{};
    std::uint8_t count = 0;
  };

  Characters feed(unsigned char byte);
  /// The input has ended: a cut sequence still open becomes one character.
  Characters finish();
  /// Part of a character has come and the rest is still to come.
  bool inside_sequence() const { return missing_ != 0; }

 private:
  /// Starts a character with `byte`, or gives it at once when it stands alone.
  void start(unsigned char byte, Characters& out);
  void emit(char32_t c, Characters& out);
  /// One ill-formed piece of a sequence.
  void emit_unreadable(Characters& out);

  char32_t code_ = 0;
  /// Continuation bytes still missing, and the range the next one must lie in (narrower than
  /// 80-BF after E0, ED, F0 and F4, which rules out overlong forms, surrogates and values
  /// above U+10FFFF at the first byte that shows them).
  std::uint8_t missing_ = 0;
  unsigned char lowest_ = 0x80;
  unsigned char highest_ = 0xBF;
  bool at_start_ = true;
};

}  // namespace thermocheck
