// Paint of the document window (labels, canvas trace, overview) with a full
// 131072-sample waveform at 1920 x 1080, and the editor's start to its first
// painted frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "document/app_state.h"
#include "document/command_ids.h"
#include "document/document.h"
#include "editor/document_window.h"
#include "editor/zoom_scroll.h"
#include "shell/frame_window.h"

#include "app_bench_main.h"

namespace {

void fill_waveform(zrt::AppState& state, bool full) {
  zrt::reset_document(state);
  state.document_open = true;
  if (!full) return;
  state.doc.last_index = zrt::kMaxIndex;
  for (int i = 0; i < zrt::kBufferSize; ++i)
    state.doc.samples[static_cast<std::size_t>(i)] =
        static_cast<zrt::SampleCode>(2000.0 * std::sin(i * 0.0015) + 40.0 * std::sin(i * 0.9));
}

void paint(benchmark::State& bench, bool full) {
  auto state = std::make_unique<zrt::AppState>();
  fill_waveform(*state, full);
  zrt::app::DocumentWindow window(*state, zrt::app::DocumentWindowHooks{});
  window.resize(1920, 1080);
  for (int i = 0; i < static_cast<int>(bench.range(0)); ++i)
    zrt::apply_zoom_command(state->doc.view, zrt::cmd::HZoomIn);
  window.follow_view();
  window.show();
  QApplication::processEvents();
  QImage image(1920, 1080, QImage::Format_RGB32);
  for (auto _ : bench) {
    window.render(&image);
    benchmark::DoNotOptimize(image.bits());
  }
}

void BM_PaintFullWaveform(benchmark::State& bench) { paint(bench, true); }
void BM_PaintEmptyDocument(benchmark::State& bench) { paint(bench, false); }
BENCHMARK(BM_PaintFullWaveform)->Arg(0)->Arg(5)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintEmptyDocument)->Arg(0)->Unit(benchmark::kMillisecond);

// Construct the frame and wait for its first paint, in-process.
void BM_StartToFirstFrame(benchmark::State& bench) {
  QTemporaryDir dir;
  for (auto _ : bench) {
    auto state = std::make_unique<zrt::AppState>();
    zrt::app::FrameWindow frame(*state, dir.filePath(QStringLiteral("ZRT770.ini")));
    frame.show();
    QImage first = frame.grab().toImage();
    benchmark::DoNotOptimize(first.bits());
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return run_qt_benchmarks(argc, argv); }
