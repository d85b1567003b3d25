// Writing and reading a full 131072-sample waveform as CSV, WAV, NumPy,
// MATLAB and NumPy archive bytes: the writer, then the reader into the
// document (values to codes). The MATLAB and archive readers are meant to
// take at most 1.5 x the NumPy reader's time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "files/atomic_file.h"

#include "formats/waveform_files.h"

namespace {

std::unique_ptr<zrt::AppState> full_state() {
  auto state = std::make_unique<zrt::AppState>();
  state->doc.sampling_frequency = 9999000;
  state->doc.amplitude_range = 15.0f;
  state->doc.last_index = zrt::kMaxIndex;
  std::mt19937 random(770);
  std::uniform_int_distribution<int> code(zrt::kMinCode, zrt::kMaxCode);
  for (auto& sample : state->doc.samples) sample = static_cast<zrt::SampleCode>(code(random));
  return state;
}

void write_format(benchmark::State& bench, zrt::FileFormat format) {
  const auto state = full_state();
  std::size_t bytes = 0;
  for (auto _ : bench) {
    const auto image = zrt::document_bytes(format, state->doc);
    bytes = image->size();
    benchmark::DoNotOptimize(image->data());
  }
  bench.counters["bytes"] = static_cast<double>(bytes);
}

void read_format(benchmark::State& bench, zrt::FileFormat format) {
  const auto written = full_state();
  const std::string image = *zrt::document_bytes(format, written->doc);
  auto state = std::make_unique<zrt::AppState>();
  for (auto _ : bench) {
    const zrt::ReadReport report = zrt::read_document(*state, format, image);
    if (!report.ok() || state->doc.length() != zrt::kBufferSize) bench.SkipWithError("the file did not read back");
    benchmark::DoNotOptimize(state->doc.samples.data());
  }
}

// A file on disk read into the document, as `zrt770 info FILE` reads it:
// the MATLAB file is opened by libmatio itself.
void read_file_format(benchmark::State& bench, zrt::FileFormat format) {
  const auto written = full_state();
  const std::string name =
      std::string("zrt770-bench-") + std::to_string(::getpid()) + "." + std::string(zrt::format_word(format));
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  if (!zrt::write_file_atomically(path, *zrt::document_bytes(format, written->doc))) {
    bench.SkipWithError("cannot write the file");
    return;
  }
  auto state = std::make_unique<zrt::AppState>();
  for (auto _ : bench) {
    std::string error;
    const auto report = zrt::read_document_file(*state, format, path, {}, error);
    if (!report || !report->ok() || state->doc.length() != zrt::kBufferSize) bench.SkipWithError("not read back");
    benchmark::DoNotOptimize(state->doc.samples.data());
  }
  std::filesystem::remove(path);
}

BENCHMARK_CAPTURE(write_format, Csv, zrt::FileFormat::Csv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_format, Csv, zrt::FileFormat::Csv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(write_format, Wav, zrt::FileFormat::Wav)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_format, Wav, zrt::FileFormat::Wav)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(write_format, Npy, zrt::FileFormat::Npy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_format, Npy, zrt::FileFormat::Npy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(write_format, Mat, zrt::FileFormat::Mat)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_format, Mat, zrt::FileFormat::Mat)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(write_format, Npz, zrt::FileFormat::Npz)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_format, Npz, zrt::FileFormat::Npz)->Unit(benchmark::kMillisecond);
// The 1.5 x goal of the MATLAB and archive readers is against the first of these.
BENCHMARK_CAPTURE(read_file_format, Npy, zrt::FileFormat::Npy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_file_format, Mat, zrt::FileFormat::Mat)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_file_format, Npz, zrt::FileFormat::Npz)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
