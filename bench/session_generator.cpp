// Writes the session file of the scripted-session benchmark (see session_format.h).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "bench/session_text.h"

// Builds the whole session in memory before opening the output file, so a failed make_session
// leaves an existing file untouched. Wrong usage exits with 2, any later failure with 1.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_FILE QUESTIONS\n", argv[0]);
    return 2;
  }
  const std::uint64_t questions = std::strtoull(argv[2], nullptr, 10);
  const std::optional<thermocheck::bench::Session> session =
      thermocheck::bench::make_session(questions);
  if (!session) {
    std::fprintf(stderr, "the answer key has no problem with a stored answer\n");
    return 1;
  }
  // Binary mode keeps the LF line ends as they are.
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written =
      std::fwrite(session->text.data(), 1, session->text.size(), out) == session->text.size();
  // Closing comes first: buffered bytes may fail only when flushed here, and a short write must
  // still close the file.
  if (std::fclose(out) != 0 || !written) return 1;
  std::printf("%llu questions in %llu problems\n",
              static_cast<unsigned long long>(session->questions),
              static_cast<unsigned long long>(session->problems));
  return 0;
}
