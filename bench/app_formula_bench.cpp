// The FORMULA dialog's preview redraw while typing: the fields evaluated,
// the rows computed and the 180 x 120 picture painted, at the start-up
// length and at the longest.
#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <memory>

#include "dialogs/formula_dialog.h"
#include "document/app_state.h"

#include "app_bench_main.h"

namespace {

void formula_preview_redraw(benchmark::State& bench) {
  auto state = std::make_unique<zrt::AppState>();
  zrt::app::FormulaDialog dialog(*state);
  dialog.length_field()->setText(QString::number(bench.range(0)));
  dialog.show();
  // Two texts in turn, as a user's keystrokes change the expression.
  const QString texts[] = {QStringLiteral("0.5*A*sin(2*pi*1k*t)*exp(-t/2m) + 0.1*A*square(50*x, 25)"),
                           QStringLiteral("0.5*A*sin(2*pi*1k*t)*exp(-t/2m) + 0.1*A*square(50*x, 2)")};
  int k = 0;
  for (auto _ : bench) {
    dialog.expression_field()->setText(texts[k++ & 1]);
    dialog.update_preview();
    dialog.preview()->repaint();
  }
}
BENCHMARK(formula_preview_redraw)->Arg(10000)->Arg(131072)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return run_qt_benchmarks(argc, argv); }
