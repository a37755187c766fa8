// The free-form reads as the dialogue makes them: one request per answer or problem number,
// fed from a redirected file (132-byte reads holding many lines) or from a terminal (one line
// per read).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>

#include "bench/looping_console.h"
#include "console/console_session.h"

namespace thermocheck::bench {

namespace {

/// The console session of a run over a looping input.
struct LoopingRun {
  LoopingRun(std::string_view text, bool terminal) : device(text, terminal) {}

  LoopingConsole device;
  ConsoleSession session{device};
  ConsoleInput& input = session.input();
};

void report_reads(benchmark::State& state, const LoopingRun& run) {
  state.counters["reads_per_request"] = benchmark::Counter(static_cast<double>(run.device.reads()),
                                                           benchmark::Counter::kAvgIterations);
}

void read_real(benchmark::State& state, const char* line, bool terminal) {
  LoopingRun run(line, terminal);
  float value = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    run.input.read_real(value);
    benchmark::DoNotOptimize(value);
  }
  report_reads(state, run);
}

void read_integer(benchmark::State& state, const char* line, bool terminal) {
  LoopingRun run(line, terminal);
  std::int32_t value = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    run.input.read_integer(value);
    benchmark::DoNotOptimize(value);
  }
  report_reads(state, run);
}

// 100 characters, the longest value text the real conversion accepts: 18 digits take part,
// the other 82 are scanned and dropped.
constexpr const char* kLongestReal =
    "3.14159265358979323846264338327950288419716939937510582097494459230781640628620899862803"
    "482534211706\n";

}  // namespace

BENCHMARK_CAPTURE(read_real, file_decimal, "3.36\n", false);
BENCHMARK_CAPTURE(read_real, file_small_decimal, "0.00102\n", false);
BENCHMARK_CAPTURE(read_real, file_exponent, "1.02e-3\n", false);
BENCHMARK_CAPTURE(read_real, file_large, "29510000\n", false);
BENCHMARK_CAPTURE(read_real, file_negative, "-86.3\n", false);
BENCHMARK_CAPTURE(read_real, file_blanks_and_rest, "      3.36   , 3.37 kJ\n", false);
BENCHMARK_CAPTURE(read_real, file_longest_text, kLongestReal, false);
BENCHMARK_CAPTURE(read_real, file_extreme_exponent, "1.17549435e-38\n", false);
BENCHMARK_CAPTURE(read_real, terminal_decimal, "3.36\r\n", true);
BENCHMARK_CAPTURE(read_real, terminal_longest_text, kLongestReal, true);

BENCHMARK_CAPTURE(read_integer, file_problem_number, "15\n", false);
BENCHMARK_CAPTURE(read_integer, file_three_digits, "336\n", false);
BENCHMARK_CAPTURE(read_integer, file_largest, "-2147483647\n", false);
BENCHMARK_CAPTURE(read_integer, file_radix, "16#7FFFFFFF\n", false);
BENCHMARK_CAPTURE(read_integer, terminal_problem_number, "15\r\n", true);

}  // namespace thermocheck::bench
