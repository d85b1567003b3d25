// The longest edit and math operations on a full 131072-sample waveform:
// Paste and the standard-waveform insertion at index 0 (the whole buffer
// shifts), Smooth over the whole waveform and Resize at X = 999 %. Each runs
// as the user starts it, undo snapshot included, and should stay well under
// one 16 ms frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <random>

#include "document/command_ids.h"
#include "document/document.h"
#include "document/edit_ops.h"
#include "document/math_ops.h"

namespace {

std::unique_ptr<zrt::AppState> full_state() {
  auto state = std::make_unique<zrt::AppState>();
  zrt::reset_document(*state);
  state->document_open = true;
  std::mt19937 random(770);
  std::uniform_int_distribution<int> code(zrt::kMinCode, zrt::kMaxCode);
  for (auto& sample : state->doc.samples) sample = static_cast<zrt::SampleCode>(code(random));
  state->doc.last_index = zrt::kMaxIndex;
  for (int k = 0; k < 1000; ++k) {
    state->clipboard[static_cast<std::size_t>(k)] = static_cast<zrt::SampleCode>(k);
    state->standard[static_cast<std::size_t>(k)] = static_cast<zrt::SampleCode>(-k);
  }
  state->clipboard_count = 1000;
  state->standard_length = 1000;
  return state;
}

struct FixedResize : zrt::MathHost {
  std::optional<ResizeTexts> ask_resize() override { return ResizeTexts{"999", "100"}; }
};

void BM_PasteAtIndexZero(benchmark::State& bench) {
  auto state = full_state();
  for (auto _ : bench) {
    zrt::set_selection(*state, 0, 0, 2047, -2047);
    benchmark::DoNotOptimize(zrt::run_edit_command(*state, zrt::cmd::Paste));
  }
  benchmark::DoNotOptimize(state->doc.samples.data());
}
BENCHMARK(BM_PasteAtIndexZero)->Unit(benchmark::kMillisecond);

void BM_InsertionAtIndexZero(benchmark::State& bench) {
  auto state = full_state();
  FixedResize host;
  for (auto _ : bench) {
    zrt::choose_math_command(*state, zrt::cmd::WaveForms);
    zrt::set_selection(*state, 0, 0, 2047, -2047);
    benchmark::DoNotOptimize(zrt::execute_pending_math(*state, host));
  }
  benchmark::DoNotOptimize(state->doc.samples.data());
}
BENCHMARK(BM_InsertionAtIndexZero)->Unit(benchmark::kMillisecond);

void BM_SmoothWholeWaveform(benchmark::State& bench) {
  auto state = full_state();
  FixedResize host;
  for (auto _ : bench) {
    zrt::choose_math_command(*state, zrt::cmd::Smooth);
    zrt::set_selection(*state, 0, zrt::kMaxIndex, 2047, -2047);
    benchmark::DoNotOptimize(zrt::execute_pending_math(*state, host));
  }
  benchmark::DoNotOptimize(state->doc.samples.data());
}
BENCHMARK(BM_SmoothWholeWaveform)->Unit(benchmark::kMillisecond);

void BM_ResizeAtX999(benchmark::State& bench) {
  auto state = full_state();
  FixedResize host;
  for (auto _ : bench) {
    state->pending_math = zrt::cmd::Resize;
    benchmark::DoNotOptimize(zrt::execute_pending_math(*state, host));
  }
  benchmark::DoNotOptimize(state->doc.samples.data());
}
BENCHMARK(BM_ResizeAtX999)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
