#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace thermocheck::bench {

/// A scripted session in the form of session_format.h.
struct Session {
  std::string text;
  std::uint64_t questions = 0;
  std::uint64_t problems = 0;
};

/// The problems with stored answers, in book order and cycled, until exactly `questions`
/// questions have been asked, then 0. Nothing when the answer key has no problem to ask.
std::optional<Session> make_session(std::uint64_t questions);

}  // namespace thermocheck::bench
