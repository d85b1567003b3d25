// The longest edit and math operations on a full 131072-sample waveform:
// Paste and the standard-waveform insertion at index 0 (the whole buffer
// shifts), Smooth over the whole waveform and Resize at X = 999 %. Each runs
// as the user starts it, undo snapshot included, and should stay well under
// one 16 ms frame. Then `zrt770 run` of a script that uses every command
// once on full-length data, in-process and as the real program.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "document/document.h"
#include "document/edit_ops.h"
#include "document/math_ops.h"
#include "script/script.h"
#include "shell/command_ids.h"

namespace {

namespace fs = std::filesystem;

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

// Every command once on a 131072-sample waveform, writing into `dir`.
std::string every_command_script(const fs::path& dir) {
  const std::string d = dir.string() + "/";
  return "scale 100000 5\nnew\nwave sine length=131072\ninsert sine length=131072 cycles=50\nselect-all\n"
         "mark 0 131071\ncopy\nadd-buffer\nselect 0 131071\nsub-buffer\nselect 0 131071\nmul-buffer\n"
         "select 0 131071\nadd-form square length=131072\nselect 0 131071\nsub-form ramp length=131072\n"
         "select 0 131071\nmul-form noise length=131072\nselect 0 131071\nabs\nselect 0 131071 500 -500\n"
         "clipping\nselect 0 131071 0 300 down\noffset\nselect 0 131071 0 0\nmirror-vertical\n"
         "select 0 131071\nmirror-horizontal\nselect 0 131071\nsmooth\nselect 0 131071\nresize 50 100\n"
         "undo\nselect 0 65535\ncut\nselect 0 0\npaste\nselect 0 0\ndelete\n"
         "save-as \"" + d + "full.dat\"\nexport \"" + d + "full.txt\"\nsave\ndump \"" + d + "full.codes\"\n"
         "close\nopen \"" + d + "full.dat\"\nimport \"" + d + "full.txt\"\nstatus\nclose\n";
}

struct ScratchDir {
  fs::path path = fs::temp_directory_path() / ("zrt_document_bench_" + std::to_string(::getpid()));
  ScratchDir() { fs::create_directories(path); }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

void BM_RunScriptInProcess(benchmark::State& bench) {
  ScratchDir dir;
  const std::string script = every_command_script(dir.path);
  for (auto _ : bench) {
    auto state = std::make_unique<zrt::AppState>();
    std::istringstream in(script);
    std::ostringstream out, err;
    const int status = zrt::script::run_script(*state, in, "bench", out, err);
    if (status != 0) bench.SkipWithError(err.str().c_str());
  }
}
BENCHMARK(BM_RunScriptInProcess)->Unit(benchmark::kMillisecond);

void BM_RunScriptProgram(benchmark::State& bench) {
  ScratchDir dir;
  const fs::path script = dir.path / "every.zrt";
  std::ofstream(script) << every_command_script(dir.path);
  const std::string command = std::string("'") + ZRT770_BIN + "' run '" + script.string() + "' >/dev/null";
  for (auto _ : bench) {
    if (std::system(command.c_str()) != 0) bench.SkipWithError("zrt770 run failed");
  }
}
BENCHMARK(BM_RunScriptProgram)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
