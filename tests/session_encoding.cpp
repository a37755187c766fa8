/*
 * Pairs each encoding with its program arguments and a conversion function, so one CP866
 * transcript serves both runs; for CP866 the conversion is a plain copy.
 */
#include "tests/session_encoding.h"

#include "tests/cp866_text.h"

namespace thermocheck::end_to_end {

void PrintTo(const SessionEncoding& encoding, std::ostream* out) { *out << encoding.name; }

const std::vector<SessionEncoding>& session_encodings() {
  static const std::vector<SessionEncoding> encodings = {
      {"cp866", {}, [](std::string_view bytes) { return std::string(bytes); }},
      {"utf8", {"--utf-8"}, dialogue_to_utf8},
  };
  return encodings;
}

}  // namespace thermocheck::end_to_end
