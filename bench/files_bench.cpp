// Writing and reading a full 131072-sample waveform in both file formats,
// to bytes and through a real file, each beside a baseline that moves the
// same number of bytes without formatting or parsing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <numeric>
#include <random>
#include <string>

#include "files/atomic_file.h"
#include "files/native_file.h"
#include "files/text_file.h"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<zrt::Document> full_document() {
  auto doc = std::make_unique<zrt::Document>();
  doc->saved = true;
  doc->sampling_frequency = 9999000;
  doc->amplitude_range = 15.0f;
  doc->last_index = zrt::kMaxIndex;
  std::mt19937 random(770);
  std::uniform_int_distribution<int> code(zrt::kMinCode, zrt::kMaxCode);
  for (auto& sample : doc->samples) sample = static_cast<zrt::SampleCode>(code(random));
  return doc;
}

std::unique_ptr<zrt::Document> empty_document() {
  auto doc = std::make_unique<zrt::Document>();
  doc->last_index = -1;
  return doc;
}

class Folder {
 public:
  Folder() : path_(fs::temp_directory_path() / ("zrt_files_bench_" + std::to_string(std::random_device{}()))) {
    fs::create_directories(path_);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string file(const char* name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// The baseline "parse": touch every byte once, as cheaply as possible.
unsigned byte_sum(const std::string& bytes) {
  return std::accumulate(bytes.begin(), bytes.end(), 0u,
                         [](unsigned sum, char c) { return sum + static_cast<unsigned char>(c); });
}

enum class Format { Native, Text };

std::string bytes_of(Format format, const zrt::Document& doc) {
  return format == Format::Native ? zrt::native_file_bytes(doc) : zrt::text_file_bytes(doc);
}

void parse_into(Format format, const std::string& bytes, zrt::Document& doc) {
  if (format == Format::Native) {
    zrt::parse_native_file(bytes, doc);
  } else {
    zrt::parse_text_file(bytes, doc);
  }
}

void BM_RoundTripBytes(benchmark::State& state, Format format) {
  const auto doc = full_document();
  auto back = empty_document();
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string bytes = bytes_of(format, *doc);
    parse_into(format, bytes, *back);
    size = bytes.size();
    benchmark::DoNotOptimize(back->samples.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_BaselineBytes(benchmark::State& state, Format format) {
  const std::string model = bytes_of(format, *full_document());
  for (auto _ : state) {
    std::string bytes(model.size(), ' ');
    bytes.replace(0, model.size(), model);
    benchmark::DoNotOptimize(byte_sum(bytes));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * model.size()));
}

void BM_RoundTripFile(benchmark::State& state, Format format) {
  const Folder folder;
  const std::string path = folder.file(format == Format::Native ? "wave.dat" : "wave.txt");
  auto doc = full_document();
  auto back = empty_document();
  for (auto _ : state) {
    const bool ok = format == Format::Native ? zrt::write_native_file(path, *doc) : zrt::write_text_file(path, *doc);
    const bool read = format == Format::Native ? zrt::read_native_file(path, *back) : zrt::read_text_file(path, *back);
    if (!ok || !read) state.SkipWithError("file write or read failed");
    benchmark::DoNotOptimize(back->samples.data());
  }
}

void BM_BaselineFile(benchmark::State& state, Format format) {
  const Folder folder;
  const std::string path = folder.file("baseline");
  const std::string model = bytes_of(format, *full_document());
  for (auto _ : state) {
    const bool ok = zrt::write_file_atomically(path, model);
    const auto bytes = zrt::read_whole_file(path);
    if (!ok || !bytes) state.SkipWithError("file write or read failed");
    benchmark::DoNotOptimize(byte_sum(*bytes));
  }
}

BENCHMARK_CAPTURE(BM_RoundTripBytes, native, Format::Native)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BaselineBytes, native, Format::Native)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RoundTripFile, native, Format::Native)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BaselineFile, native, Format::Native)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RoundTripBytes, text, Format::Text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BaselineBytes, text, Format::Text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RoundTripFile, text, Format::Text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BaselineFile, text, Format::Text)->Unit(benchmark::kMillisecond);

// Writing and reading separately, to see which side costs.
void BM_Write(benchmark::State& state, Format format) {
  const auto doc = full_document();
  for (auto _ : state) benchmark::DoNotOptimize(bytes_of(format, *doc));
}
void BM_Read(benchmark::State& state, Format format) {
  const std::string bytes = bytes_of(format, *full_document());
  auto back = empty_document();
  for (auto _ : state) {
    parse_into(format, bytes, *back);
    benchmark::DoNotOptimize(back->samples.data());
  }
}
BENCHMARK_CAPTURE(BM_Write, native, Format::Native)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, native, Format::Native)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, text, Format::Text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, text, Format::Text)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
