/*
 * Translates between a readable transcript notation and exact CP866 bytes. decode_notation walks a
 * line, gathers plain characters as UTF-8 and converts them in stretches, while the tokens in
 * braces go to decode_token. For a named piece that calls load_fragment, which runs the file's
 * lines through decode_notation again, so fragments can nest. render_notation goes the other way,
 * for display.
 */
#include "tests/transcript_notation.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "tests/cp866_text.h"

namespace thermocheck::end_to_end {
namespace {

[[noreturn]] void malformed(std::string_view why, std::string_view line) {
  throw std::invalid_argument(std::string(why) + " in transcript line: " + std::string(line));
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string decode_token(std::string_view token, std::string_view line,
                         const NotationContext& context) {
  if (token.starts_with('@')) return load_fragment(token.substr(1), context);
  if (token == "reveal code") return context.reveal_code;
  if (token == "version") return context.version;
  int count = 0;
  const auto [rest, error] = std::from_chars(token.data(), token.data() + token.size(), count);
  // "21 blanks" gives count 21 and leaves the unit " blanks". "1 blanks", "0 blanks" and a number
  // too large for int are malformed.
  const std::string_view unit(rest, static_cast<std::size_t>(token.data() + token.size() - rest));
  if (error != std::errc{} || count < 1 || unit != (count == 1 ? " blank" : " blanks")) {
    malformed("unknown token {" + std::string(token) + "}", line);
  }
  return std::string(static_cast<std::size_t>(count), ' ');
}

}  // namespace

std::string decode_notation(std::string_view line, const NotationContext& context) {
  std::string bytes;
  std::string text;  // UTF-8 waiting for conversion
  const auto flush_text = [&] {
    bytes += utf8_to_cp866(text);
    text.clear();
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '{') {
      const std::size_t close = line.find('}', i);
      if (close == std::string_view::npos) malformed("unclosed {", line);
      // The text before the brace goes out first to keep the order. The token's bytes are CP866
      // already, so they bypass the conversion.
      flush_text();
      bytes += decode_token(line.substr(i + 1, close - i - 1), line, context);
      i = close;
      continue;
    }
    if (c != '\\') {
      text += c;
      continue;
    }
    if (++i == line.size()) malformed("lone backslash", line);
    switch (line[i]) {
      case 'r':
        text += '\r';
        break;
      case 'n':
        text += '\n';
        break;
      case 't':
        text += '\t';
        break;
      case '\\':
      case '{':
      // \# lets a fragment line begin with #, which load_fragment would otherwise skip as a
      // comment.
      case '#':
        text += line[i];
        break;
      case 'x': {
        // In \x41 the digits 4 and 1 give 4 * 16 + 1 = 65. A digit past the end of the line counts
        // as -1, so a cut escape is malformed.
        const int high = i + 1 < line.size() ? hex_digit(line[i + 1]) : -1;
        const int low = i + 2 < line.size() ? hex_digit(line[i + 2]) : -1;
        if (high < 0 || low < 0) malformed("bad \\x escape", line);
        flush_text();  // a raw byte is not UTF-8
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        malformed("unknown escape", line);
    }
  }
  flush_text();
  return bytes;
}

std::string load_fragment(std::string_view name, const NotationContext& context) {
  const std::filesystem::path path = context.fragment_dir / (std::string(name) + ".fragment");
  std::ifstream file(path);
  if (!file) throw std::invalid_argument("cannot open fragment " + path.string());
  std::string bytes;
  for (std::string line; std::getline(file, line);) {
    // getline drops the line break and nothing puts it back, so a line end must be spelt \n and an
    // empty line adds nothing.
    if (!line.starts_with('#')) bytes += decode_notation(line, context);
  }
  return bytes;
}

std::string render_notation(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const char c = bytes[i];
    if (c == ' ') {
      // Blanks that run to the end give npos, which is cut back to the size.
      const std::size_t end = std::min(bytes.find_first_not_of(' ', i), bytes.size());
      const std::size_t run = end - i;
      out += run == 1 ? std::string(" ") : "{" + std::to_string(run) + " blanks}";
      i = end;
      continue;
    }
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters
    // below.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n\n";
    } else if (c == '\\' || c == '{') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      out += escape;
    } else {
      out += cp866_to_utf8(bytes.substr(i, 1));
    }
    ++i;
  }
  return out;
}

}  // namespace thermocheck::end_to_end
