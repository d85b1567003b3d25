// Formula waveforms: a formula of about ten operations over a full
// 131072-sample buffer, and the work of one preview at the dialog's
// start-up length.
#include <benchmark/benchmark.h>

#include <vector>

#include "formula/formula_dialog.h"

namespace {

constexpr const char* kTenOperations = "0.5*A*sin(2*pi*1k*t)*exp(-t/2m) + 0.1*A*square(50*x, 25)";

void formula_full_buffer(benchmark::State& bench) {
  std::vector<zrt::SampleCode> codes(zrt::kBufferSize);
  const char* expression = bench.range(0) ? "0.5*A*sin(2*pi*1k*t)*exp(-t/2m) + 0.1*A*randn()" : kTenOperations;
  for (auto _ : bench) {
    const auto outcome = zrt::generate_formula(expression, {9999000, 15}, 1, codes);
    benchmark::DoNotOptimize(outcome.clamped);
    benchmark::ClobberMemory();
  }
  bench.SetLabel(expression);
  bench.SetItemsProcessed(bench.iterations() * zrt::kBufferSize);
}
BENCHMARK(formula_full_buffer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void formula_preview_rows(benchmark::State& bench) {
  std::vector<zrt::SampleCode> codes(static_cast<std::size_t>(bench.range(0)));
  for (auto _ : bench) {
    zrt::generate_formula(kTenOperations, {9999000, 15}, 1, codes);
    const auto rows = zrt::formula_preview_rows(codes);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(formula_preview_rows)->Arg(10000)->Arg(zrt::kBufferSize)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
