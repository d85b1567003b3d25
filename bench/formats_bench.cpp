// Writing and reading a full 131072-sample waveform as CSV, WAV, NumPy,
// MATLAB and NumPy archive bytes: the writer, then the reader into the
// document (values to codes). The MATLAB and archive readers are meant to
// take at most 1.5 x the NumPy reader's time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <utility>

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

// A file of 200 MB loaded as the tool loads it: the first 131072 values
// kept, the rest counted (WAV frame by frame, NumPy from the header and the
// size). Written once with a varying ramp of values.
std::string large_file(zrt::FileFormat format) {
  constexpr std::size_t kBytes = std::size_t{200} << 20;
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("zrt770_bench_large_" + std::to_string(::getpid()) + "." +
                             std::string(zrt::format_word(format))))
                               .string();
  std::ofstream out(path, std::ios::binary);
  auto le = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  std::size_t data = kBytes;
  if (format == zrt::FileFormat::Wav) {
    out << "RIFF";
    le(static_cast<std::uint32_t>(36 + data), 4);
    out << "WAVEfmt ";
    for (const auto& [value, bytes] : {std::pair{16u, 4}, {1u, 2}, {2u, 2}, {48000u, 4}, {192000u, 4}, {4u, 2}, {16u, 2}}) {
      le(value, bytes);
    }
    out << "data";
    le(static_cast<std::uint32_t>(data), 4);
  } else {
    std::string dict =
        "{'descr': '<f8', 'fortran_order': False, 'shape': (" + std::to_string(data / 8) + ",), }";
    dict.append(117 - dict.size(), ' ');
    out << "\x93NUMPY";
    le(1, 1);
    le(0, 1);
    le(118, 2);
    out << dict << '\n';
  }
  std::string block(1 << 20, '\0');
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 7 % 251);
  for (; data > 0; data -= block.size()) out.write(block.data(), static_cast<std::streamsize>(block.size()));
  return path;
}

void load_large_file(benchmark::State& bench, zrt::FileFormat format) {
  const std::string path = large_file(format);
  auto state = std::make_unique<zrt::AppState>();
  zrt::QuietHost host;
  for (auto _ : bench) {
    const zrt::ReadReport report = zrt::load_document(
        *state, zrt::DocumentSource::file(path, zrt::SourceAccess::Streams), format, {}, host);
    if (!report.ok() || report.dropped == 0) bench.SkipWithError("the large file was not read and counted");
  }
  bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
  std::remove(path.c_str());
}

BENCHMARK_CAPTURE(load_large_file, Wav, zrt::FileFormat::Wav)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load_large_file, Npy, zrt::FileFormat::Npy)->Unit(benchmark::kMillisecond);

// A file on disk read into the document, as `zrt770 info FILE` reads it.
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
  zrt::QuietHost host;
  for (auto _ : bench) {
    const auto report = zrt::load_document(*state, zrt::DocumentSource::file(path, zrt::SourceAccess::Streams), format,
                                           {}, host);
    if (!report.ok() || state->doc.length() != zrt::kBufferSize) bench.SkipWithError("not read back");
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
