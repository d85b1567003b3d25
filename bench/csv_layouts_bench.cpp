// Reading a full 131072-row CSV file: the plain file this program writes,
// and oscilloscope exports of the same values with a metadata header (the
// header lines of one maker, the metadata columns of another). The layout
// costs no more than the first lines: the exports should read within
// 1.5 x the plain file's time.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "formats/csv_file.h"
#include "numtext/number_text.h"

namespace {

constexpr int kRows = 131072;
constexpr double kStep = 1e-6;

double volts_at(std::mt19937& random) {
  std::uniform_int_distribution<int> code(-2047, 2047);
  return code(random) * 10.0 / 2047;
}

// Row `i`'s time and a random value, then `end` (what ends the row).
void append_row(std::string& out, int i, std::mt19937& random, const char* end) {
  zrt::append_shortest(out, i * kStep);
  out += ',';
  zrt::append_shortest(out, volts_at(random));
  out += end;
}

std::string plain_file() {
  std::mt19937 random(19);
  std::string out = "# zrt770 sampling=1000000 amplitude=10\ntime (s),voltage (V)\n";
  for (int i = 0; i < kRows; ++i) append_row(out, i, random, "\n");
  return out;
}

// Header lines with the start and the step, a names row and a units row.
std::string header_lines_file() {
  std::mt19937 random(19);
  std::string out =
      "Model,DSO-X 2024A\r\nSerial Number,MY00000000\r\nFirmware,02.50\r\nChannel,CH1\r\nSource,CH1\r\n"
      "Probe,10X\r\nCoupling,DC\r\nVertical Scale,2.0E+00\r\nVertical Offset,0.0E+00\r\n"
      "Horizontal Scale,1.0E-02\r\nStart,0.0E+00\r\nIncrement,1.0E-06\r\nPoints,131072\r\n"
      "Trigger Level,1.0E+00\r\nTime,CH1\r\ns,V\r\n";
  for (int i = 0; i < kRows; ++i) append_row(out, i, random, "\r\n");
  return out;
}

// Key-value metadata in the first columns of the first rows.
std::string metadata_columns_file() {
  std::mt19937 random(19);
  const char* const meta[] = {"Record Length,1.310720e+05,Points",
                              "Sample Interval,1.000000e-06,s",
                              "Trigger Point,0.000000000000e+00,Samples",
                              "Source,CH1,",
                              "Vertical Units,V,",
                              "Vertical Scale,2.000000e+00,",
                              "Horizontal Units,s,",
                              "Horizontal Scale,1.0e-02,"};
  std::string out;
  for (int i = 0; i < kRows; ++i) {
    out += i < 8 ? meta[i] : ",,";
    out += ',';
    append_row(out, i, random, ",\r\n");
  }
  return out;
}

void read_csv(benchmark::State& bench, std::string (*make)()) {
  const std::string image = make();
  for (auto _ : bench) {
    const zrt::DecodedFile decoded = zrt::parse_csv_file(image);
    if (!decoded.wave || decoded.wave->values.size() != kRows || decoded.wave->sampling_frequency != 1000000) {
      bench.SkipWithError(("not read as it should be: " + decoded.error).c_str());
      break;
    }
    benchmark::DoNotOptimize(decoded.wave->values.data());
  }
  bench.counters["bytes"] = static_cast<double>(image.size());
}

}  // namespace

BENCHMARK_CAPTURE(read_csv, Plain, plain_file)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_csv, ScopeHeaderLines, header_lines_file)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_csv, ScopeMetadataColumns, metadata_columns_file)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
