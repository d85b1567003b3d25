// Delimited files as other programs write them (tests/data/csv_layouts):
// the codes at 10 V, the sampling frequency and the warnings of each layout.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "files/atomic_file.h"
#include "formats/csv_file.h"
#include "formats_test_support.h"

namespace zrt {
namespace {

std::string layout_file(const std::string& name) {
  return read_whole_file(std::string(ZRT_TEST_DATA) + "/csv_layouts/" + name).value_or("");
}

std::vector<int> codes_at_10_volts(const ImportedValues& wave) {
  std::vector<int> codes;
  for (const double v : wave.values) {
    bool clamped = false;
    codes.push_back(value_to_code(v, false, 10.0f, clamped));
  }
  return codes;
}

std::string joined(const std::vector<std::string>& warnings) {
  std::string all;
  for (const std::string& w : warnings) all += w + "\n";
  return all;
}

struct LayoutCase {
  const char* file;
  CsvOptions options;
  std::vector<int> codes;
  std::optional<double> sampling;
  const char* warning;  // a part of the warnings; "" for none
  bool holds_more;
};

TEST(CsvLayouts, EachToolsFileGivesItsCodesSamplingAndWarnings) {
  const LayoutCase cases[] = {
      {"scope_metadata_columns.csv",
       {},
       {8, 16, -25, 205, -512, 0},
       1000000,
       "columns 1 \u2026 3 are not numeric on every row (metadata) and are not read",
       true},
      {"scope_index_increment.csv",
       {},
       {205, 409, -205, 8},
       100000,
       "column 1 counts the samples and is not read as time",
       true},
      {"index_step_in_header.csv",
       {},
       {102, 51, -102},
       333333,
       "the header's time step 3e-06 s gives 333333.3333333333 Hz, which is not whole; 333333 Hz is used",
       true},
      {"units_row_ms.csv",
       {},
       {20, 41, -61, 1024},
       1000000,
       "line 2 is read as the units row\nthe time in ms and the values in mV, as the header gives them",
       true},
      {"units_in_names.csv", {}, {20, 41, -61}, 1000000, "the time in us and the values in mV, as the header", true},
      {"units_in_names.csv", {0, "ch2", 0}, {205, 409, 614}, 1000000, "the time in us, as the header gives them", true},
      {"units_in_names.csv", {0, "CH1 (MV)", 0}, {20, 41, -61}, 1000000, "the values in mV", true},
      {"units_in_names.csv", {3, "", 0}, {205, 409, 614}, 1000000, "the time in us, as", true},
      {"ltspice_adaptive.txt",
       {0, "", 1000000},
       {0, 205, 287, 41, -205},
       1000000,
       "the time steps (5e-07 s \u2026 2.5e-06 s) were resampled at 1000000 Hz: 5 samples",
       true},
      {"ngspice_wrdata.txt", {}, {205, 102, -102}, 10000000, "", true},
      {"spreadsheet_unicode_text.txt", {}, {307, -461, 0}, 10000, "", true},
      {"utf8_mark_no_header.csv", {}, {102, 51, -205}, std::nullopt, "", false},
      {"cr_line_ends.csv", {}, {205, 409, 614}, 2, "", true},
      {"pandas_index.csv", {}, {102, 51, -102}, 100000, "column 1 counts the samples", true},
      {"pandas_series.csv", {}, {102, 51, -102}, std::nullopt, "column 1 counts the samples", true},
      {"numpy_savetxt.txt", {}, {102, -51, 205}, 1000, "", false},
      {"matlab_row_vector.csv",
       {},
       {102, 51, -102, 205, -205},
       std::nullopt,
       "line 1 is the only row of numbers: its 5 values are read as the waveform",
       false},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.options.column_name);
    const DecodedFile decoded = parse_csv_file(layout_file(c.file), c.options);
    const ImportedValues wave = test::decoded_or_fail(decoded);
    EXPECT_EQ(codes_at_10_volts(wave), c.codes);
    EXPECT_EQ(wave.sampling_frequency, c.sampling);
    if (*c.warning == '\0') {
      EXPECT_EQ(joined(wave.warnings), "");
    } else {
      EXPECT_NE(joined(wave.warnings).find(c.warning), std::string::npos) << joined(wave.warnings);
    }
    EXPECT_EQ(decoded.holds_more, c.holds_more);
  }
}

TEST(CsvLayouts, RefusesWithTheTrueReason) {
  const struct {
    const char* file;
    CsvOptions options;
    const char* reason;
  } cases[] = {
      {"no_numeric_column.csv", {}, "rows 1 \u2026 3 hold 3 fields and no column is numeric on every row"},
      {"ltspice_adaptive.txt", {}, "the steps lie between 5e-07 s and 2.5e-06 s); the file would need resampling"},
      {"units_in_names.csv", {0, "CH3", 0}, "no column is named \"CH3\" (the names are: time [us], CH1 (mV), CH2 (V))"},
      {"utf8_mark_no_header.csv", {0, "CH1", 0}, "no column is named \"CH1\" (the file has no row of column names)"},
      {"scope_metadata_columns.csv", {2, "", 0}, "column 2 is not numeric on every row (columns 4 \u2026 5 are)"},
      {"utf8_mark_no_header.csv", {0, "", 1000}, "the file has no time column to resample"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const DecodedFile decoded = parse_csv_file(layout_file(c.file), c.options);
    EXPECT_FALSE(decoded.wave.has_value());
    EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << decoded.error;
  }
  const DecodedFile uneven = parse_csv_file(layout_file("ltspice_adaptive.txt"));
  ASSERT_TRUE(uneven.uneven_steps.has_value());
  EXPECT_DOUBLE_EQ(uneven.uneven_steps->smallest, 5e-7);
  EXPECT_DOUBLE_EQ(uneven.uneven_steps->largest, 2.5e-6);
  EXPECT_DOUBLE_EQ(uneven.uneven_steps->median, 1e-6);
}

// A result as a comparable text: values, dropped count, frequency, warnings, error.
std::string summary(const DecodedFile& d) {
  if (!d.wave) return "refused: " + d.error;
  std::string s;
  for (const double v : d.wave->values) s += std::to_string(v) + " ";
  s += "| " + std::to_string(d.wave->dropped) + " | " + std::to_string(d.wave->sampling_frequency.value_or(-1)) +
       " | " + joined(d.wave->warnings);
  return s;
}

TEST(CsvReaderChunks, AnySplitReadsAsOneFeed) {
  for (const char* file :
       {"scope_metadata_columns.csv", "spreadsheet_unicode_text.txt", "cr_line_ends.csv", "utf8_mark_no_header.csv",
        "scope_index_increment.csv", "no_numeric_column.csv", "matlab_row_vector.csv"}) {
    const std::string bytes = layout_file(file);
    const std::string whole = summary(parse_csv_file(bytes));
    for (const std::size_t piece : {1, 2, 3, 7}) {
      SCOPED_TRACE(std::string(file) + " in pieces of " + std::to_string(piece));
      CsvReader reader;
      for (std::size_t at = 0; at < bytes.size(); at += piece) reader.feed(std::string_view(bytes).substr(at, piece));
      EXPECT_EQ(summary(reader.finish(false)), whole);
    }
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
      SCOPED_TRACE(std::string(file) + " in two at " + std::to_string(cut));
      CsvReader reader;
      reader.feed(std::string_view(bytes).substr(0, cut));
      reader.feed(std::string_view(bytes).substr(cut));
      EXPECT_EQ(summary(reader.finish(false)), whole);
    }
  }
}

TEST(CsvReaderChunks, AHugeSingleLineIsTheWaveformAndItsRestIsCounted) {
  // 3 000 000 values on one line, fed as a file is read: 64 KiB at a time.
  const std::size_t count = 3000000;
  CsvReader reader;
  std::string chunk;
  std::size_t written = 0;
  while (written < count) {
    chunk.clear();
    while (chunk.size() < 65536 && written < count) {
      chunk += std::to_string(written % 5) + ",";
      ++written;
    }
    if (written == count) chunk.back() = '\n';
    reader.feed(chunk);
  }
  const ImportedValues wave = test::decoded_or_fail(reader.finish(false));
  ASSERT_EQ(wave.values.size(), static_cast<std::size_t>(kBufferSize));
  EXPECT_EQ(wave.dropped, count - kBufferSize);
  // The same line as one whole file.
  std::string whole;
  for (std::size_t i = 0; i < count; ++i) whole += std::to_string(i % 5) + (i + 1 < count ? "," : "\n");
  EXPECT_EQ(summary(parse_csv_file(whole)), summary(accept(wave)));
  EXPECT_EQ(wave.values[7], 2);
  EXPECT_EQ(wave.values.back(), (kBufferSize - 1) % 5);
  EXPECT_NE(joined(wave.warnings).find("line 1 is the only row of numbers: its 3000000 values"), std::string::npos);
}

TEST(CsvReaderChunks, AStreamStoppedWhenFullSaysMoreFollow) {
  CsvReader reader;
  reader.feed("time,value\n");
  int rows = 0;
  while (!reader.holds_all_it_keeps()) {
    reader.feed(std::to_string(rows) + "e-6," + std::to_string(rows % 3) + "\n");
    ++rows;
  }
  EXPECT_EQ(rows, kBufferSize);
  const ImportedValues wave = test::decoded_or_fail(reader.finish(true));
  EXPECT_EQ(wave.dropped, 0u);
  EXPECT_EQ(wave.sampling_frequency, 1000000);
  EXPECT_NE(joined(wave.warnings).find("the stream was stopped after its first 131072 values; more values follow"),
            std::string::npos);
}

TEST(CsvReaderChunks, ResamplingCountsGridPointsPastTheKeptOnes) {
  // 1 s of two rows at 1 MHz: 1000001 grid points, the first 131072 kept.
  const DecodedFile decoded = parse_csv_file("time,v\n0,0\n1,1\n", CsvOptions{0, "", 1000000});
  const ImportedValues wave = test::decoded_or_fail(decoded);
  ASSERT_EQ(wave.values.size(), static_cast<std::size_t>(kBufferSize));
  EXPECT_EQ(wave.dropped, 1000001u - kBufferSize);
  EXPECT_NEAR(wave.values[1000], 0.001, 1e-12);
}

}  // namespace
}  // namespace zrt
