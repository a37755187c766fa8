#pragma once

#include <string>
#include <vector>

namespace thermocheck::end_to_end {

/// The command line that starts the program under test, made before fork so that the child
/// only has to exec it.
///
/// The program is the one this build made, unless THERMOCHECK_TEST_PROGRAM names another (the
/// Windows or WebAssembly form of the same program); THERMOCHECK_TEST_EMULATOR, when set, is
/// put in front of it, split at blanks ("wine", "node --no-experimental-fetch").
class ProgramCommand {
 public:
  explicit ProgramCommand(const std::vector<std::string>& arguments = {});

  /// Replaces the calling process with the program; returns only when exec fails.
  void exec() const;

 private:
  std::vector<std::string> words_;
  std::vector<char*> argv_;
};

/// The path of the program under test.
std::string program_path();
/// The emulator the program runs under (THERMOCHECK_TEST_EMULATOR), empty for a native program.
std::string program_emulator();

/// Which form of the program is under test, told by its file name.
enum class ProgramForm { native, windows, node };
ProgramForm program_form();

}  // namespace thermocheck::end_to_end
