// `zrt770 run` of a script that uses every command once on full-length
// (131072-sample) data: in-process through run_script, and as the real
// program (start-up, reading the script, writing and reading the files).
// Also the cost of the line reader and parser alone, over many short lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "document/app_state.h"
#include "script/script.h"

namespace {

namespace fs = std::filesystem;

struct ScratchDir {
  fs::path path = fs::temp_directory_path() / ("zrt_script_bench_" + std::to_string(::getpid()));
  ScratchDir() { fs::create_directories(path); }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
};

// Each script command once; every operation acts on all 131072 samples.
std::string every_command_script(const fs::path& dir) {
  const std::string d = "\"" + dir.string() + "/";
  return "scale 1000000 10\n"
         "new\n"
         "wave triangle length=131072 cycles=7\n"
         "insert sine length=131072 cycles=100\n"
         "select-all\n"
         "mark 0 131071\n"
         "copy\n"
         "add-buffer\n"
         "select 0 131071\n"
         "sub-buffer\n"
         "select 0 131071\n"
         "mul-buffer\n"
         "select 0 131071\n"
         "add-form square length=131072 cycles=20\n"
         "select 0 131071\n"
         "sub-form ramp length=131072\n"
         "select 0 131071\n"
         "mul-form noise length=131072\n"
         "select 0 131071\n"
         "abs\n"
         "select 0 131071 300 -300\n"
         "clipping\n"
         "select 0 131071 100 -100\n"
         "offset\n"
         "select 0 131071 0 0 down\n"
         "mirror-vertical\n"
         "select 0 131071\n"
         "mirror-horizontal\n"
         "select 0 131071\n"
         "smooth\n"
         "select 0 131071\n"
         "resize 50 150\n"
         "undo\n"
         "select 0 65536\n"
         "cut\n"
         "select 0 0\n"
         "paste\n"
         "select 100 200\n"
         "delete\n"
         "save-as " +
         d +
         "full.dat\"\n"
         "export " +
         d +
         "full.txt\"\n"
         "save\n"
         "dump " +
         d +
         "full.codes\"\n"
         "status\n"
         "close\n"
         "open " +
         d +
         "full.dat\"\n"
         "import " +
         d +
         "full.txt\"\n"
         "close\n";
}

// One run of `script` in a fresh state; false (and the benchmark marked
// failed) when the script did not run through.
bool run_in_process(benchmark::State& bench, const std::string& script) {
  auto state = std::make_unique<zrt::AppState>();
  std::istringstream in(script);
  std::ostringstream out;
  std::ostringstream err;
  if (zrt::script::run_script(*state, in, "bench", out, err) != zrt::script::kExitOk) {
    bench.SkipWithError(err.str().c_str());
    return false;
  }
  benchmark::DoNotOptimize(out.str());
  return true;
}

void BM_EveryCommandInProcess(benchmark::State& bench) {
  ScratchDir dir;
  const std::string script = every_command_script(dir.path);
  for (auto _ : bench) {
    if (!run_in_process(bench, script)) break;
  }
}
BENCHMARK(BM_EveryCommandInProcess)->Unit(benchmark::kMillisecond);

void BM_EveryCommandProgram(benchmark::State& bench) {
  ScratchDir dir;
  const fs::path script = dir.path / "every.zrt";
  std::ofstream(script) << every_command_script(dir.path);
  const std::string command = std::string("'") + ZRT770_BIN + "' run '" + script.string() + "' >/dev/null";
  for (auto _ : bench) {
    if (std::system(command.c_str()) != 0) {
      bench.SkipWithError("zrt770 run failed");
      break;
    }
  }
}
BENCHMARK(BM_EveryCommandProgram)->Unit(benchmark::kMillisecond);

// Lines that do little work: the reader, the word splitter and the parser
// dominate. Reported per line.
void BM_ShortLines(benchmark::State& bench) {
  constexpr int kLines = 100000;
  std::string script = "new\n";
  for (int i = 0; i < kLines; ++i) script += i % 2 == 0 ? "mark 10 20 500 -200 down\n" : "# a comment\n";
  for (auto _ : bench) {
    if (!run_in_process(bench, script)) break;
  }
  bench.SetItemsProcessed(bench.iterations() * kLines);
}
BENCHMARK(BM_ShortLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
