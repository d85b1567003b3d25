// The Spectrum window's redraw after an edit: the spectrum of a full
// 131072-sample waveform recomputed (transform, levels, peak summary) and
// the plot painted at 1200 x 700.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cmath>
#include <memory>

#include "document/app_state.h"
#include "measure/spectrum_window.h"

#include "app_bench_main.h"
#include "bench_documents.h"

namespace {

void BM_SpectrumRedrawAfterEdit(benchmark::State& bench) {
  auto state = full_document(9999000, [](int i) {
    return static_cast<zrt::SampleCode>(1800.0 * std::sin(i * 0.0015) + 40.0 * std::sin(i * 0.9));
  });
  zrt::app::SpectrumPlot plot(*state);
  plot.resize(1200, 700);
  QImage image(plot.size(), QImage::Format_RGB32);
  const bool log = bench.range(0) != 0;
  plot.set_log_frequency(log);
  for (auto _ : bench) {
    plot.document_changed();
    plot.render(&image);
    benchmark::DoNotOptimize(image.bits());
  }
  bench.SetLabel(log ? "logarithmic frequency" : "linear frequency");
}

BENCHMARK(BM_SpectrumRedrawAfterEdit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return run_qt_benchmarks(argc, argv); }
