#pragma once
// main() of the Qt benchmarks: a QApplication on the offscreen platform
// unless another one is asked for.
#include <QApplication>
#include <benchmark/benchmark.h>

inline int run_qt_benchmarks(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
