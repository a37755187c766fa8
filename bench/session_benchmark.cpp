// The whole dialogue of a scripted session, run in the process with the system calls taken
// out: what the program itself costs per question, apart from the reads and writes that the
// scripted-session benchmark (run_session_bench.sh) times together with it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>

#include "bench/looping_console.h"
#include "bench/session_text.h"
#include "checker/dialogue.h"
#include "console/console_session.h"

namespace thermocheck::bench {

namespace {

void session_in_process(benchmark::State& state) {
  const std::optional<Session> session = make_session(static_cast<std::uint64_t>(state.range(0)));
  if (!session) {
    state.SkipWithError("the answer key has no problem with a stored answer");
    return;
  }
  std::size_t writes = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    // The session ends with 0, so the run stops before the input would start over.
    LoopingConsole device(session->text, false);
    try {
      run_console_program(device, run_dialogue);
    } catch (const int status) {
      if (status != 0) state.SkipWithError("the session did not end with the normal stop");
    }
    writes = device.writes();
  }
  state.counters["per_question"] = benchmark::Counter(
      static_cast<double>(session->questions),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["writes_per_question"] =
      static_cast<double>(writes) / static_cast<double>(session->questions);
}

}  // namespace

BENCHMARK(session_in_process)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace thermocheck::bench
