#include "tests/shell_session.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "tests/program_command.h"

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
  // A pipe, as a terminal is, not a file: a limit an example sets on the files it writes
  // (`ulimit -f`) holds no line of what it shows.
  std::array<int, 2> output_pipe{};
  if (pipe(output_pipe.data()) != 0) throw std::runtime_error("pipe failed");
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
    if (in < 0 || chdir(folder.path().c_str()) != 0 || dup2(in, 0) < 0 ||
        dup2(output_pipe[1], 1) < 0 || dup2(output_pipe[1], 2) < 0 || close(output_pipe[0]) != 0 ||
        close(output_pipe[1]) != 0) {
      _exit(126);
    }
    execve(arguments[0], arguments.data(), environment.data());
    _exit(127);
  }
  close(output_pipe[1]);
  std::string output;
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t got = read(output_pipe[0], buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    output.append(buffer.data(), static_cast<std::size_t>(got));
  }
  close(output_pipe[0]);
  int status = 0;
  if (waitpid(child, &status, 0) != child) throw std::runtime_error("waitpid failed");
  return {output, ProcessEnd::from_wait_status(status)};
}

}  // namespace thermocheck::end_to_end
