// Drawing speed of the editing canvas at 1920 x 1080: one free-hand step
// (a move that writes a segment and repaints its strips) and full paints.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <cmath>
#include <memory>

#include "editor/zoom_window.h"

#include "app_bench_main.h"

namespace {

struct Fixture {
  std::unique_ptr<zrt::AppState> state = std::make_unique<zrt::AppState>();
  std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
  QWidget* overview = nullptr;  // stands in for the view window
  zrt::app::ZoomWindow* zoom = nullptr;

  Fixture() {
    state->document_open = true;
    state->doc.amplitude_range = 15.0f;
    state->doc.sampling_frequency = 1000000;
    state->doc.last_index = zrt::kMaxIndex;
    for (int i = 0; i <= zrt::kMaxIndex; ++i) {
      state->doc.samples[static_cast<std::size_t>(i)] =
          static_cast<zrt::SampleCode>(2000.0 * std::sin(i * 0.001) * std::cos(i * 0.00013));
    }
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
  void send(QEvent::Type type, QPoint p, Qt::MouseButton button) {
    QMouseEvent event(type, QPointF(p), QPointF(zoom->canvas()->mapToGlobal(p)), button,
                      type == QEvent::MouseMove ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(button),
                      Qt::NoModifier);
    QApplication::sendEvent(zoom->canvas(), &event);
  }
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

void BM_FullPaint(benchmark::State& bench) {
  Fixture& f = fixture();
  f.state->doc.view.h_zoom_level = static_cast<int>(bench.range(0));
  f.state->doc.view.h_scroll = 400;
  for (auto _ : bench) f.zoom->repaint_canvas();
}
BENCHMARK(BM_FullPaint)->Arg(0)->Arg(5)->Arg(9)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return run_qt_benchmarks(argc, argv); }
