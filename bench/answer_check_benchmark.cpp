// The verdict on one entered value against its stored answer.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "bench/looping_console.h"
#include "checker/answer_check.h"
#include "checker/answer_key.h"

namespace thermocheck::bench {

namespace {

// Times one fixed pair. The device and the Termination are built before the loop and stay out of
// the timing; DoNotOptimize on the inputs keeps the compiler from working out the verdict
// beforehand.
void check_pair(benchmark::State& state, float entered, float stored) {
  LoopingConsole device("\n", false);
  Termination termination(device);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    benchmark::DoNotOptimize(entered);
    benchmark::DoNotOptimize(stored);
    benchmark::DoNotOptimize(check_answer(entered, stored, termination));
  }
}

/// Every stored answer that is asked for, entered once right (itself) and once wrong.
void check_answer_key(benchmark::State& state) {
  std::vector<float> asked;
  for (std::int32_t problem = 1; problem <= kProblemCount; ++problem) {
    const ProblemEntry& entry = problem_entry(problem);
    // One answer is kept in single_answer, several in the first answer_count places of
    // part_answers; a count of 0 adds nothing.
    if (entry.answer_count == 1) asked.push_back(entry.single_answer);
    if (entry.answer_count > 1) {
      const auto parts = static_cast<std::ptrdiff_t>(entry.answer_count);
      asked.insert(asked.end(), entry.part_answers.begin(), entry.part_answers.begin() + parts);
    }
  }
  std::vector<std::pair<float, float>> pairs;
  for (const float stored : asked) {
    pairs.emplace_back(stored, stored);
    // A quarter too large: 3.36 is entered as 4.2.
    pairs.emplace_back(stored * 1.25F, stored);
  }
  LoopingConsole device("\n", false);
  Termination termination(device);
  std::size_t next = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    benchmark::DoNotOptimize(check_answer(pairs[next].first, pairs[next].second, termination));
    // Wraps to the first pair without a division in the timed loop; pairs must not be empty, as
    // the first pass reads index 0.
    next = next + 1 == pairs.size() ? 0 : next + 1;
  }
}

}  // namespace

BENCHMARK_CAPTURE(check_pair, correct, 3.37F, 3.36F);
BENCHMARK_CAPTURE(check_pair, wrong, 3.5F, 3.36F);
// 1e-40 lies below the smallest normal float, about 1.18e-38, so this pair times arithmetic on a
// subnormal.
BENCHMARK_CAPTURE(check_pair, subnormal_entry, 1e-40F, 0.25F);
BENCHMARK(check_answer_key);

}  // namespace thermocheck::bench
