// The text of one single-precision number, as the answer display prints it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "checker/answer_key.h"
#include "numbers/number_text.h"

namespace thermocheck::bench {

namespace {

// Times format_single on one fixed value per registered case, while its companion below rotates
// through the stored answers so that the input changes from call to call. Both hand each result to
// DoNotOptimize, without which the formatting could be dropped as unused.
void format_single_value(benchmark::State& state, float value) {
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    // Hides the constant from the optimiser, which could otherwise work out the text at compile
    // time.
    benchmark::DoNotOptimize(value);
    NumberText text = format_single(value);
    benchmark::DoNotOptimize(text);
  }
}

/// Every value the answer display can show: the four fields of all 336 problems.
void format_single_answer_key(benchmark::State& state) {
  std::vector<float> values;
  for (std::int32_t problem = 1; problem <= kProblemCount; ++problem) {
    const ProblemEntry& entry = problem_entry(problem);
    values.push_back(entry.single_answer);
    // All the part answers go in whatever the entry's answer_count, so fields no question uses are
    // timed too.
    values.insert(values.end(), entry.part_answers.begin(), entry.part_answers.end());
  }
  std::size_t next = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    NumberText text = format_single(values[next]);
    benchmark::DoNotOptimize(text);
    // Wrapping by comparison keeps a division out of the timed loop.
    next = next + 1 == values.size() ? 0 : next + 1;
  }
}

}  // namespace

BENCHMARK_CAPTURE(format_single_value, zero, 0.0F);
BENCHMARK_CAPTURE(format_single_value, fixed_131_4, 131.4F);
BENCHMARK_CAPTURE(format_single_value, fixed_tie_1234567_5, 1234567.5F);
BENCHMARK_CAPTURE(format_single_value, exponent_0_468, 0.468F);
BENCHMARK_CAPTURE(format_single_value, exponent_29510000, 29510000.0F);
BENCHMARK_CAPTURE(format_single_value, largest, 3.4028234e38F);
BENCHMARK_CAPTURE(format_single_value, smallest_subnormal, 1.4e-45F);
BENCHMARK(format_single_answer_key);

}  // namespace thermocheck::bench
