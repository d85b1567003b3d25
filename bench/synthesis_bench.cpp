// Generating each standard shape into a full 131072-sample buffer.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "synthesis/generators.h"

namespace {

void generate_full_buffer(benchmark::State& bench) {
  const int shape = static_cast<int>(bench.range(0));
  std::vector<zrt::SampleCode> codes(zrt::kBufferSize);
  zrt::GeneratorArgs args;
  args.cycles = 10;
  args.phase = 30;
  std::uint32_t noise = 1;
  for (auto _ : bench) {
    zrt::generate_shape(shape, codes, args, noise);
    benchmark::DoNotOptimize(codes.data());
    benchmark::ClobberMemory();
  }
  bench.SetLabel(std::string(zrt::shape_display_name(shape)));
  bench.SetItemsProcessed(bench.iterations() * zrt::kBufferSize);
}

BENCHMARK(generate_full_buffer)->DenseRange(0, zrt::kShapeCount - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
