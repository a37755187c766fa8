#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace thermocheck::end_to_end {

/// How a session written in CP866 is run: as it is, or with --utf-8 and every byte it types and
/// every byte the dialogue shows re-encoded as UTF-8. Standard error is ASCII in both.
struct SessionEncoding {
  const char* name;
  std::vector<std::string> arguments;
  std::string (*convert)(std::string_view cp866);
};

/// The two encodings, CP866 first.
const std::vector<SessionEncoding>& session_encodings();

/// Shows the encoding by its name in test names and messages.
void PrintTo(const SessionEncoding& encoding, std::ostream* out);

}  // namespace thermocheck::end_to_end
