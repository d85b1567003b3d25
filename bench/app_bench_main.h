#pragma once
// main() of the Qt benchmarks: a QApplication on the offscreen platform
// unless another one is asked for.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QtGlobal>
#include <cstdio>

// The offscreen plugin says this for every window it shows; in a benchmark
// it would bury the figures. Every other message is written as Qt would.
inline void drop_size_hint_notes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("does not support propagateSizeHints"))) return;
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

inline int run_qt_benchmarks(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(drop_size_hint_notes);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
