#pragma once

#include <string>
#include <string_view>

namespace thermocheck::end_to_end {

/// A temporary file that is removed with the object.
class ScratchFile {
 public:
  explicit ScratchFile(std::string_view contents = {});
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& path() const { return path_; }
  /// The whole file as it is now.
  std::string contents() const;

 private:
  std::string path_;
};

}  // namespace thermocheck::end_to_end
