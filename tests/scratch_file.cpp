/*
 * Creates a uniquely named file under TMPDIR, or /tmp when that is unset or empty, fills it and
 * closes it, so that other code opens it by path until the destructor unlinks it.
 */
#include "tests/scratch_file.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace thermocheck::end_to_end {

ScratchFile::ScratchFile(std::string_view contents) {
  const char* dir = std::getenv("TMPDIR");
  std::string pattern =
      std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/thermocheck-e2e-XXXXXX";
  // mkstemp replaces the X characters in place, so it needs a writable, null-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) throw std::runtime_error("mkstemp failed for " + pattern);
  path_ = name.data();
  std::size_t done = 0;
  while (done < contents.size()) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n <= 0) {
      close(fd);
      throw std::runtime_error("cannot write " + path_);
    }
    done += static_cast<std::size_t>(n);
  }
  close(fd);
}

ScratchFile::~ScratchFile() { unlink(path_.c_str()); }

std::string ScratchFile::contents() const {
  std::ifstream file(path_, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace thermocheck::end_to_end
