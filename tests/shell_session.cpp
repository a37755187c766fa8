#include "tests/shell_session.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "tests/program_command.h"
#include "tests/scratch_file.h"

namespace thermocheck::end_to_end {
namespace {

/// A scratch folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* dir = std::getenv("TMPDIR");  // NOLINT(concurrency-mt-unsafe): no threads yet
    std::string pattern =
        std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/thermocheck-sh-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

ShellRun run_shell(const std::string& script) {
  const ScratchFolder folder;
  const ScratchFile output_file;
  const std::string program_folder =
      std::filesystem::absolute(program_path()).parent_path().string();
  // The C locale, so that no locale of the machine changes what a tool writes.
  std::string path_setting = "PATH=" + program_folder + ":/usr/bin:/bin";
  std::string locale_setting = "LC_ALL=C";
  std::vector<char*> environment = {path_setting.data(), locale_setting.data(), nullptr};
  std::string shell = "/bin/sh";
  std::string dash_c = "-c";
  std::string script_copy = script;
  std::vector<char*> arguments = {shell.data(), dash_c.data(), script_copy.data(), nullptr};
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // Only async-signal-safe calls from here to exec.
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(output_file.path().c_str(), O_WRONLY);
    if (in < 0 || out < 0 || chdir(folder.path().c_str()) != 0 || dup2(in, 0) < 0 ||
        dup2(out, 1) < 0 || dup2(out, 2) < 0) {
      _exit(126);
    }
    execve(arguments[0], arguments.data(), environment.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) throw std::runtime_error("waitpid failed");
  return {output_file.contents(), ProcessEnd::from_wait_status(status)};
}

}  // namespace thermocheck::end_to_end
