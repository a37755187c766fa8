#pragma once

#include <string>

#include "tests/process_end.h"

namespace thermocheck::end_to_end {

/// What a shell script left behind: standard output and standard error in one stream, as a
/// terminal shows them, and how the shell ended.
struct ShellRun {
  std::string output;
  ProcessEnd end;
};

/// Runs `script` with /bin/sh in a fresh scratch folder, removed afterwards, with standard
/// input empty, standard output and standard error one pipe, and `thermocheck` found first on
/// PATH as the program under test.
ShellRun run_shell(const std::string& script);

}  // namespace thermocheck::end_to_end
