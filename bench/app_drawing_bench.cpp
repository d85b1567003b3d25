// Drawing speed of the editing canvas at 1920 x 1080: one free-hand step
// (a move that writes a segment and repaints its strips) and full paints.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <memory>

#include "editor/zoom_window.h"

#include "app_bench_main.h"
#include "app_document_window.h"
#include "bench_documents.h"

namespace {

struct Fixture {
  std::unique_ptr<zrt::AppState> state = std::make_unique<zrt::AppState>();
  std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
  QWidget* overview = nullptr;  // stands in for the view window
  zrt::app::ZoomWindow* zoom = nullptr;

  // A full-length document.
  static void fill(zrt::AppState& s) {
    fill_full_document(s, 1000000, [](int i) {
      return static_cast<zrt::SampleCode>(2000.0 * std::sin(i * 0.001) * std::cos(i * 0.00013));
    });
  }

  Fixture() {
    fill(*state);
    host->setFixedSize(1920, 1080 + 150);
    overview = new QWidget(host.get());
    overview->setGeometry(0, 1080, 1920, 150);
    zrt::app::ZoomWindowHooks hooks;
    hooks.repaint_overview_strip = [this](int x0, int x1) { overview->repaint(x0, 0, x1 - x0 + 1, 150); };
    hooks.repaint_overview = [this] { overview->repaint(); };
    zoom = new zrt::app::ZoomWindow(*state, hooks, host.get());
    zoom->setGeometry(0, 0, 1920, 1080);
    host->show();
    QApplication::processEvents();
  }
  void send(QEvent::Type type, QPoint p, Qt::MouseButton button) { send_mouse(zoom->canvas(), type, p, button); }
};

// Kept until the process ends: its widgets must not outlive the
// QApplication, which goes before static objects are destroyed.
Fixture& fixture() {
  static Fixture* f = new Fixture;
  return *f;
}

void BM_FreeHandStep(benchmark::State& bench) {
  Fixture& f = fixture();
  f.state->doc.view.h_zoom_level = 0;
  f.state->editor.tool = zrt::EditTool::FreeHand;
  f.send(QEvent::MouseButtonPress, {100, 500}, Qt::LeftButton);
  int x = 100;
  for (auto _ : bench) {
    x = x >= 1800 ? 100 : x + 3;
    f.send(QEvent::MouseMove, {x, 300 + (x % 400)}, Qt::NoButton);
  }
  f.send(QEvent::MouseButtonRelease, {x, 500}, Qt::LeftButton);
}
BENCHMARK(BM_FreeHandStep)->Unit(benchmark::kMicrosecond);

// The same step in a real document window, so that the strip repaint of the
// real view window (its marker, grid and the 512-block trace) is counted.
void BM_FreeHandStepInDocumentWindow(benchmark::State& bench) {
  auto state = std::make_unique<zrt::AppState>();
  Fixture::fill(*state);
  const ShownDocumentWindow shown(*state);
  QWidget* canvas = shown.canvas();
  send_mouse(canvas, QEvent::MouseButtonPress, {100, 400}, Qt::LeftButton);
  int x = 100;
  for (auto _ : bench) {
    x = x >= 800 ? 100 : x + 3;
    send_mouse(canvas, QEvent::MouseMove, {x, 200 + (x % 300)}, Qt::NoButton);
  }
  send_mouse(canvas, QEvent::MouseButtonRelease, {x, 400}, Qt::LeftButton);
}
BENCHMARK(BM_FreeHandStepInDocumentWindow)->Unit(benchmark::kMicrosecond);

void BM_FullPaint(benchmark::State& bench) {
  Fixture& f = fixture();
  f.state->doc.view.h_zoom_level = static_cast<int>(bench.range(0));
  f.state->doc.view.h_scroll = 400;
  for (auto _ : bench) f.zoom->repaint_canvas();
}
BENCHMARK(BM_FullPaint)->Arg(0)->Arg(5)->Arg(9)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return run_qt_benchmarks(argc, argv); }
