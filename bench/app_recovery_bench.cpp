// The recovery record's cost: what one write takes of the event loop (the
// recorder's look at a changed document of 131072 samples and its hand-over
// to the worker), the worker's encoding and the whole write with its flush,
// and the free-hand step while the worker writes without a pause.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "app_bench_main.h"
#include "app_document_window.h"
#include "bench_documents.h"
#include "shell/recovery_recorder.h"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<zrt::AppState> recorded_document() {
  auto s = full_document(1000000, [](int i) { return static_cast<zrt::SampleCode>(2000.0 * std::sin(i * 0.001)); });
  s->document_name = "TEST_SIGNAL1.dat";
  std::copy(s->doc.samples.begin(), s->doc.samples.end(), s->undo.begin());
  s->undo_last_index = zrt::kMaxIndex;
  return s;
}

// A record folder of its own under the temporary folder.
struct Folder {
  fs::path path = fs::temp_directory_path() / ("zrt770_bench_" + std::to_string(::getpid()));
  Folder() { fs::create_directories(path); }
  ~Folder() { fs::remove_all(path); }
};

std::unique_ptr<zrt::app::RecoveryRecorder> recorder_of(const zrt::AppState& state, const Folder& folder,
                                                        std::int64_t interval_ms) {
  std::string error;
  auto own = zrt::OwnRecord::create(folder.path.string(), error);
  if (!own) throw std::runtime_error(error);
  return std::make_unique<zrt::app::RecoveryRecorder>(state, std::move(own), "/work", interval_ms);
}

// A full document with its recorder looking every `interval_ms`.
struct Recording {
  Folder folder;
  std::unique_ptr<zrt::AppState> state = recorded_document();
  std::unique_ptr<zrt::app::RecoveryRecorder> recorder;
  int step = 0;

  explicit Recording(std::int64_t interval_ms) : recorder(recorder_of(*state, folder, interval_ms)) {}
  // A drawing step's change: one sample, a different one each time.
  void change_a_sample() { state->doc.samples[static_cast<std::size_t>(step++ % zrt::kBufferSize)] ^= 1; }
};

// One look with a change to write: compare, copy, hand over. The worker
// encodes and flushes meanwhile on its own thread.
void BM_RecordWriteOnEventLoop(benchmark::State& bench) {
  Recording r(0);
  for (auto _ : bench) {
    r.change_a_sample();
    r.recorder->tick();
  }
  r.recorder->wait_idle();
}
BENCHMARK(BM_RecordWriteOnEventLoop)->Unit(benchmark::kMicrosecond);

// One look at an unchanged document: what every tick costs.
void BM_RecordLookUnchanged(benchmark::State& bench) {
  Recording r(1000);
  r.recorder->write_now();
  for (auto _ : bench) r.recorder->tick();
}
BENCHMARK(BM_RecordLookUnchanged)->Unit(benchmark::kMicrosecond);

// The worker's part: encoding alone, then the whole write with its flush.
void BM_RecordEncode(benchmark::State& bench) {
  auto state = recorded_document();
  auto content = std::make_unique<zrt::RecoveryContent>();
  zrt::take_recovery_content(*state, *content);
  for (auto _ : bench) benchmark::DoNotOptimize(zrt::encode_recovery_record(*content));
}
BENCHMARK(BM_RecordEncode)->Unit(benchmark::kMicrosecond);

void BM_RecordWriteAndFlush(benchmark::State& bench) {
  Recording r(0);
  for (auto _ : bench) {
    r.change_a_sample();
    r.recorder->write_now();
  }
}
BENCHMARK(BM_RecordWriteAndFlush)->Unit(benchmark::kMillisecond);

// The drawing benchmark's step in a real document window, with a look of
// the recorder among every 1000 steps (the timer looks every 100 ms; a step
// takes far less than 0.1 ms) and no pause between writes, so the worker
// encodes and flushes all the time: harder than the real once a second.
void BM_FreeHandStepWhileRecording(benchmark::State& bench) {
  Recording r(bench.range(0) != 0 ? 0 : 1'000'000'000);
  const ShownDocumentWindow shown(*r.state);
  QWidget* canvas = shown.canvas();
  send_mouse(canvas, QEvent::MouseButtonPress, {100, 400}, Qt::LeftButton);
  int x = 100;
  int step = 0;
  for (auto _ : bench) {
    x = x >= 800 ? 100 : x + 3;
    send_mouse(canvas, QEvent::MouseMove, {x, 200 + (x % 300)}, Qt::NoButton);
    if (++step % 1000 == 0) r.recorder->tick();
  }
  send_mouse(canvas, QEvent::MouseButtonRelease, {x, 400}, Qt::LeftButton);
  r.recorder->wait_idle();
}
BENCHMARK(BM_FreeHandStepWhileRecording)->Arg(0)->Arg(1)->ArgName("recording")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return run_qt_benchmarks(argc, argv); }
