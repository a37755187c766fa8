#include "tests/program_command.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace thermocheck::end_to_end {
namespace {

std::string setting(const char* name, const char* fallback) {
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read before any thread
  return value != nullptr && *value != '\0' ? value : fallback;
}

}  // namespace

std::string program_path() { return setting("THERMOCHECK_TEST_PROGRAM", THERMOCHECK_PROGRAM); }

ProgramForm program_form() {
  const std::string path = program_path();
  if (path.ends_with(".exe")) return ProgramForm::windows;
  if (path.ends_with(".js")) return ProgramForm::node;
  return ProgramForm::native;
}

std::string program_emulator() { return setting("THERMOCHECK_TEST_EMULATOR", ""); }

ProgramCommand::ProgramCommand(const std::vector<std::string>& arguments) {
  std::istringstream emulator(program_emulator());
  for (std::string word; emulator >> word;) words_.push_back(word);
  words_.push_back(program_path());
  words_.insert(words_.end(), arguments.begin(), arguments.end());
  for (std::string& word : words_) argv_.push_back(word.data());
  argv_.push_back(nullptr);
}

void ProgramCommand::exec() const {
  // execvp, so that an emulator is found on PATH; the program itself is given by its path.
  execvp(argv_[0], argv_.data());
}

}  // namespace thermocheck::end_to_end
