// Measurements and the level spectrum of a full 131072-sample waveform.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <span>

#include "measure/measurements.h"
#include "measure/spectrum.h"

#include "bench_documents.h"

namespace {

std::unique_ptr<zrt::AppState> full_waveform() {
  return full_document(9999000, [](int i) {
    const double v = 1800 * std::sin(2 * M_PI * 1234.567 * i / zrt::kBufferSize) + 60 * std::sin(i * 0.9);
    return zrt::clamp_code(std::lround(v));
  });
}

void BM_MeasureWithoutFrequency(benchmark::State& bench) {
  const auto state = full_waveform();
  for (auto _ : bench) benchmark::DoNotOptimize(zrt::measure_levels(state->doc, {0, zrt::kMaxIndex}));
}

void BM_MeasureWithFrequency(benchmark::State& bench) {
  const auto state = full_waveform();
  const auto window = static_cast<zrt::Window>(bench.range(0));
  for (auto _ : bench) benchmark::DoNotOptimize(zrt::measure(state->doc, {0, zrt::kMaxIndex}, window));
  bench.SetLabel(std::string(zrt::window_name(window)));
}

// The transform, the levels and the peak summary, as the Spectrum window needs them.
void BM_SpectrumWithPeakSummary(benchmark::State& bench) {
  const auto state = full_waveform();
  const auto n = static_cast<std::size_t>(bench.range(0));
  const std::span<const zrt::SampleCode> codes(state->doc.samples.data(), n);
  for (auto _ : bench) {
    const auto spectrum = zrt::level_spectrum(codes, 9999000, zrt::kDefaultWindow);
    benchmark::DoNotOptimize(zrt::peak_summary(spectrum, codes));
  }
}

BENCHMARK(BM_MeasureWithoutFrequency)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureWithFrequency)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
// The full buffer, and a prime length (FFTW's slowest kind).
BENCHMARK(BM_SpectrumWithPeakSummary)->Arg(131072)->Arg(131071)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
