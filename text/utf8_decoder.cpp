#include "text/utf8_decoder.h"

#include "text/cp866_table.h"

namespace thermocheck {

namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;
constexpr char kUnreadable = static_cast<char>(kNoCp866Form);

}  // namespace

Utf8Decoder::Characters Utf8Decoder::feed(unsigned char byte) {
  Characters out;
  if (missing_ == 0) {
    start(byte, out);
    return out;
  }
  if (byte < lowest_ || byte > highest_) {
    // The sequence is cut here: what came of it is one character, and this byte starts anew.
    missing_ = 0;
    emit_unreadable(out);
    start(byte, out);
    return out;
  }
  lowest_ = 0x80;
  highest_ = 0xBF;
  code_ = (code_ << 6) | (byte & 0x3Fu);
  if (--missing_ == 0) emit(code_, out);
  return out;
}

Utf8Decoder::Characters Utf8Decoder::finish() {
  Characters out;
  if (missing_ != 0) {
    missing_ = 0;
    emit_unreadable(out);
  }
  return out;
}

void Utf8Decoder::start(unsigned char byte, Characters& out) {
  lowest_ = 0x80;
  highest_ = 0xBF;
  if (byte < 0x80) {
    emit(byte, out);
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
    emit_unreadable(out);
  }
}

void Utf8Decoder::emit(char32_t c, Characters& out) {
  const bool first = at_start_;
  at_start_ = false;
  if (first && c == kByteOrderMark) return;
  out.chars[out.count++] = cp866_input_byte(c);
}

void Utf8Decoder::emit_unreadable(Characters& out) {
  at_start_ = false;
  out.chars[out.count++] = kUnreadable;
}

}  // namespace thermocheck
