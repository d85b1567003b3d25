#include "formats/waveform_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../files/files_test_support.h"
#include "formats/wav_file.h"
#include "formats_test_support.h"

namespace zrt {
namespace {

TEST(FileFormatNames, ChooseTheFormatByTheEndingInAnyCase) {
  const struct {
    const char* path;
    FileFormat format;
  } cases[] = {
      {"a.txt", FileFormat::Text},      {"A.TxT", FileFormat::Text}, {"scope.csv", FileFormat::Csv},
      {"scope.TSV", FileFormat::Csv},   {"x.Wav", FileFormat::Wav},  {"dir.npy/x.NPY", FileFormat::Npy},
      {"wave.dat", FileFormat::Native}, {"csv", FileFormat::Native}, {"a.csv.bak", FileFormat::Native},
      {"", FileFormat::Native},         {"WAVE.TXT", FileFormat::Text}, {".txt", FileFormat::Text},
      {"txt", FileFormat::Native},      {"wave.txt.dat", FileFormat::Native}, {"wavetxt", FileFormat::Native},
      {"x.MAT", FileFormat::Mat},       {"w.Npz", FileFormat::Npz},
  };
  for (const auto& c : cases) EXPECT_EQ(format_from_name(c.path), c.format) << c.path;
  for (FileFormat f : {FileFormat::Native, FileFormat::Text, FileFormat::Csv, FileFormat::Wav, FileFormat::Npy,
                       FileFormat::Mat, FileFormat::Npz}) {
    EXPECT_EQ(format_from_word(format_word(f)), f);
  }
  EXPECT_EQ(format_from_word("CSV"), std::nullopt);
}

// A state whose document holds `codes` at the given scale.
std::unique_ptr<AppState> state_holding(const std::vector<int>& codes, int hz, float volts) {
  auto state = std::make_unique<AppState>();
  state->doc.sampling_frequency = hz;
  state->doc.amplitude_range = volts;
  for (std::size_t i = 0; i < codes.size(); ++i) state->doc.samples[i] = static_cast<SampleCode>(codes[i]);
  state->doc.last_index = static_cast<int>(codes.size()) - 1;
  return state;
}

std::vector<int> codes_of(const Document& doc) { return {doc.samples.begin(), doc.samples.begin() + doc.length()}; }

// Every waveform written as CSV, WAV or NumPy reads back with the same codes,
// length and (CSV, WAV) sampling frequency: random waveforms at random
// scales within the dialog's limits, and the extreme codes.
TEST(ValueFormats, RoundTripsAreLossless) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> code(kMinCode, kMaxCode);
  std::uniform_int_distribution<int> length(1, 3000);
  std::uniform_int_distribution<int> hz(100, 9999000);
  std::uniform_int_distribution<int> centivolts(15, 1500);
  auto reader = std::make_unique<AppState>();
  for (int round = 0; round < 60; ++round) {
    std::vector<int> codes(static_cast<std::size_t>(length(random)));
    for (int& c : codes) c = code(random);
    if (round == 0) codes = {kMaxCode, kMinCode, 0, 1, -1, kMaxCode};
    if (round == 1) codes.assign(kBufferSize, kMinCode);
    const int sampling = round == 2 ? 9999000 : (round == 3 ? 100 : hz(random));
    const float volts = round == 2 ? 15.0f : (round == 3 ? 0.15f : static_cast<float>(centivolts(random)) / 100.0f);
    const auto state = state_holding(codes, sampling, volts);
    for (FileFormat format : {FileFormat::Csv, FileFormat::Wav, FileFormat::Npy}) {
      SCOPED_TRACE(std::string(format_word(format)) + " round " + std::to_string(round));
      std::string error;
      const auto bytes = document_bytes(format, state->doc, &error);
      ASSERT_TRUE(bytes) << error;
      ReadOptions options;
      // NumPy carries volts alone: the amplitude comes back as an option.
      if (format == FileFormat::Npy) options.amplitude = std::to_string(volts).substr(0, 5);
      *reader = AppState{};
      const ReadReport report = read_document(*reader, format, *bytes, options);
      ASSERT_TRUE(report.ok()) << report.error;
      EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
      EXPECT_EQ(codes_of(reader->doc), codes);
      if (format != FileFormat::Npy) {
        EXPECT_EQ(reader->doc.sampling_frequency, sampling);
        EXPECT_EQ(reader->doc.amplitude_range, volts);
      }
    }
  }
}

TEST(ValueFormats, ReadingClampsLimitsAndDropsWithWarnings) {
  auto state = std::make_unique<AppState>();
  std::string csv = "# zrt770 sampling=20000000 amplitude=2\n";
  for (int i = 0; i < kBufferSize + 3; ++i) csv += i == 0 ? "2.5\n" : (i == 1 ? "-3\n" : "1\n");
  const ReadReport report = read_document(*state, FileFormat::Csv, csv);
  ASSERT_TRUE(report.ok()) << report.error;
  EXPECT_EQ(report.clamped, 2);
  EXPECT_EQ(report.dropped, 3u);
  ASSERT_EQ(report.warnings.size(), 3u);
  EXPECT_NE(report.warnings[0].find("20000000 Hz is outside 100 ... 9999000 Hz; 9999000 Hz is used"),
            std::string::npos);
  EXPECT_NE(report.warnings[1].find("2 sample(s)"), std::string::npos);
  EXPECT_NE(report.warnings[2].find("3 value(s) were dropped"), std::string::npos);
  EXPECT_EQ(state->doc.sampling_frequency, 9999000);
  EXPECT_EQ(state->doc.amplitude_range, 2.0f);
  EXPECT_EQ(state->doc.samples[0], 2047);
  EXPECT_EQ(state->doc.samples[1], -2047);
  EXPECT_EQ(state->doc.samples[2], 1024);  // 1 / 2 x 2047 = 1023.5, rounded away from zero
  EXPECT_EQ(state->doc.length(), kBufferSize);
  // The defaults follow, as the dialog's OK sets them.
  EXPECT_EQ(state->default_sampling_frequency, 9999000);
  EXPECT_EQ(state->default_amplitude_range, 2.0f);
}

TEST(ValueFormats, OptionTextsReplaceWhatTheFileCarries) {
  auto state = std::make_unique<AppState>();
  ReadOptions options;
  options.sampling = "50";  // limited to 100 as the dialog limits it
  options.amplitude = "1.5";
  const ReadReport report =
      read_document(*state, FileFormat::Csv, "# zrt770 sampling=1000 amplitude=3\n0.75\n", options);
  ASSERT_TRUE(report.ok());
  EXPECT_TRUE(report.warnings.empty());
  EXPECT_EQ(state->doc.sampling_frequency, 100);
  EXPECT_EQ(state->doc.amplitude_range, 1.5f);
  EXPECT_EQ(state->doc.samples[0], 1024);  // 0.75 / 1.5 x 2047 = 1023.5
  // NumPy without options: the defaults, the start-up values in a fresh state.
  const auto five_volts = state_holding({2047}, 1000, 5.0f);
  *state = AppState{};
  ASSERT_TRUE(read_document(*state, FileFormat::Npy, *document_bytes(FileFormat::Npy, five_volts->doc)).ok());
  EXPECT_EQ(state->doc.sampling_frequency, 9999000);
  EXPECT_EQ(state->doc.amplitude_range, 15.0f);
  EXPECT_EQ(state->doc.samples[0], 682);  // 5 / 15 x 2047 = 682.3
}

TEST(ValueFormats, WavFractionsBecomeNearestCodes) {
  // 16-bit values p give p / 16 rounded; a full negative scale is clamped.
  auto state = state_holding({}, 8000, 15.0f);
  const auto bytes = document_bytes(FileFormat::Wav, state->doc);
  ASSERT_TRUE(bytes);
  bool clamped = false;
  EXPECT_EQ(value_to_code(-1.0, true, 15.0f, clamped), -2047);
  EXPECT_TRUE(clamped);
  EXPECT_EQ(value_to_code(24.0 / 32768, true, 15.0f, clamped), 2);  // 24 / 16 = 1.5
  EXPECT_FALSE(clamped);
  EXPECT_EQ(value_to_code(-8.0 / 32768, true, 15.0f, clamped), -1);  // -0.5, away from zero
  // A file with no frames has no numbers.
  EXPECT_FALSE(decode_value_file(FileFormat::Wav, *bytes).wave.has_value());
  EXPECT_FALSE(decode_value_file(FileFormat::Wav, "RIFF").wave.has_value());
  EXPECT_NE(decode_value_file(FileFormat::Wav, "").error.find("empty"), std::string::npos);
}

TEST(ValueFormats, WavNeedsAPositiveSamplingFrequency) {
  const auto state = state_holding({1, 2}, 0, 15.0f);
  std::string error;
  EXPECT_FALSE(document_bytes(FileFormat::Wav, state->doc, &error));
  EXPECT_NE(error.find("0 Hz"), std::string::npos);
}

}  // namespace
}  // namespace zrt

namespace zrt {
namespace {

// Answers Data Import's questions: the path, and SELECT SCALE with the texts
// it opened with (or CANCEL); records what it was told.
struct ImportHost : FileHost {
  std::string path;
  bool confirm = true;
  std::vector<ScaleFieldTexts> scale_openings;
  std::vector<std::string> refusals;
  std::vector<std::string> warnings;
  int created = 0;

  CloseAnswer ask_close_question(const std::string&) override { return CloseAnswer::No; }
  bool ask_save_question(const std::string&) override { return true; }
  bool shows_import_scale_dialog() const override { return true; }
  std::optional<ScaleFieldTexts> ask_scale(const ScaleFieldTexts& opening) override {
    scale_openings.push_back(opening);
    ScaleFieldTexts answer = opening;
    if (sampling_answer) answer.sampling = *sampling_answer;
    if (!confirm) return std::nullopt;
    return answer;
  }
  std::optional<std::size_t> column_answer = 0;
  std::vector<std::vector<std::string>> column_questions;
  std::optional<std::size_t> ask_column(const std::string&, const std::vector<std::string>& names) override {
    column_questions.push_back(names);
    return column_answer;
  }
  bool resample = false;
  std::optional<std::string> sampling_answer;  // typed over SELECT SCALE's sampling text
  std::vector<std::string> resample_questions;
  bool ask_resample(const std::string& p, double smallest, double largest) override {
    resample_questions.push_back(p + " " + std::to_string(smallest) + " " + std::to_string(largest));
    return resample;
  }
  std::optional<std::string> choose_open_path() override { return path; }
  std::optional<std::string> choose_save_as_path() override { return path; }
  std::optional<std::string> choose_import_path() override { return path; }
  std::optional<std::string> choose_export_path() override { return path; }
  void document_created() override { ++created; }
  void report_write_failure(const std::string&, const std::string&) override {}
  void report_import_refused(const std::string& p, const std::string& reason) override {
    refusals.push_back(p + ": " + reason);
  }
  void report_import_warnings(const std::string&, const std::vector<std::string>& messages) override {
    warnings.insert(warnings.end(), messages.begin(), messages.end());
  }
};

// A NumPy file of one int16 value.
std::string npy_int16(std::int16_t value) {
  const std::string dict = "{'descr': '<i2', 'fortran_order': False, 'shape': (1,), }\n";
  std::string out("\x93NUMPY\x01\x00", 8);
  out += static_cast<char>(dict.size());
  out += '\0';
  out += dict;
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>((value >> 8) & 0xff);
  return out;
}

class DataImportByName : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = folder.file(name);
    folder.write(name, bytes);
    return path;
  }
  test::TempFolder folder;
  std::unique_ptr<AppState> state = std::make_unique<AppState>();
  ImportHost host;
};

TEST_F(DataImportByName, ScaleDialogOpensWithWhatTheFileImplies) {
  const struct {
    const char* name;
    std::string bytes;
    ScaleFieldTexts opening;
  } cases[] = {
      // The largest magnitude rounded up to three digits; a time column's rate.
      {"a.csv", "0,1.2345\n0.0001,-3.14159\n", {"10000", "3.15"}},
      {"b.csv", "0.001\n", {"10000", "0.15"}},  // within the dialog's limits; the defaults OK set before
      {"c.csv", "# zrt770 sampling=2000 amplitude=2.5\n99\n", {"2000", "2.5"}},
      {"d.npy", npy_int16(30000), {"2000", "15"}},  // 30000 V, limited
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.path = write(c.name, c.bytes);
    host.scale_openings.clear();
    data_import(*state, host);
    ASSERT_EQ(host.scale_openings.size(), 1u);
    EXPECT_EQ(host.scale_openings[0].sampling, c.opening.sampling);
    EXPECT_EQ(host.scale_openings[0].amplitude, c.opening.amplitude);
    EXPECT_TRUE(state->document_open);
    EXPECT_EQ(state->document_name, host.path);
    EXPECT_EQ(state->doc.length(), 1 + (c.name[0] == 'a'));
  }
  // The file's values met the chosen scale: 99 V and 30000 V were clamped.
  EXPECT_EQ(host.warnings.size(), 2u);
  EXPECT_EQ(state->document_counter, 4);
}

TEST_F(DataImportByName, MatlabAndArchiveFilesGoBothWaysByName) {
  for (const char* name : {"w.mat", "w.NPZ"}) {
    SCOPED_TRACE(name);
    auto exported = state_holding({2047, -2047, 5, -6}, 44100, 2.5f);
    exported->document_open = true;
    host.path = folder.file(name);
    data_export(*exported, host);
    EXPECT_EQ(exported->document_name, host.path);
    host.scale_openings.clear();
    auto imported = std::make_unique<AppState>();
    data_import(*imported, host);
    // SELECT SCALE opens with the scale the file carries.
    ASSERT_EQ(host.scale_openings.size(), 1u);
    EXPECT_EQ(host.scale_openings[0].sampling, "44100");
    EXPECT_EQ(host.scale_openings[0].amplitude, "2.5");
    ASSERT_TRUE(imported->document_open);
    EXPECT_EQ(codes_of(imported->doc), codes_of(exported->doc));
  }
  EXPECT_TRUE(host.refusals.empty()) << host.refusals.front();
}

TEST_F(DataImportByName, CancelOrARefusedFileCreatesNothing) {
  const std::string good = write("good.npy", npy_int16(1));
  const std::string bad = write("bad.npy", "\x93NUMPY\x09");
  host.path = good;
  host.confirm = false;
  data_import(*state, host);
  host.confirm = true;
  host.path = bad;
  data_import(*state, host);
  host.path = folder.file("missing.csv");
  data_import(*state, host);
  EXPECT_EQ(host.created, 0);
  EXPECT_FALSE(state->document_open);
  EXPECT_EQ(state->document_counter, 0);
  ASSERT_EQ(host.refusals.size(), 2u);
  EXPECT_NE(host.refusals[0].find("bad.npy: not a NumPy array file"), std::string::npos) << host.refusals[0];
  EXPECT_NE(host.refusals[1].find("missing.csv: No such file or directory"), std::string::npos) << host.refusals[1];
  // A text name that begins as the text data file imports as today; any
  // other .txt file is read as delimited values, and says so.
  host.path = write("ours.TXT", "SAMPLING  = 1000 Hz,AMPLITUDE = 10 V\r\n1.000 V\r\n");
  data_import(*state, host);
  EXPECT_TRUE(state->document_open);
  EXPECT_EQ(host.scale_openings.size(), 1u);  // only the cancelled one
  host.path = write("scope.TXT", "0,1\n1e-3,2\n");
  data_import(*state, host);
  EXPECT_EQ(host.scale_openings.size(), 2u);
  ASSERT_FALSE(host.warnings.empty());
  EXPECT_EQ(host.warnings.back(),
            "not a ZRT770 text data file (it does not begin with \"SAMPLING  = \"); read as delimited values");
}

TEST_F(DataImportByName, UnevenTimeStepsAreResampledAtTheFrequencyChosen) {
  // Steps of 1, 2 and 1 ms (median 1 ms): SELECT SCALE opens with 1000 Hz.
  host.path = write("adaptive.csv", "time,V(out)\n0,0\n0.001,1\n0.003,3\n0.004,4\n");
  data_import(*state, host);  // cancelled at the question
  ASSERT_EQ(host.resample_questions.size(), 1u);
  EXPECT_NE(host.resample_questions[0].find("adaptive.csv 0.001000 0.002000"), std::string::npos);
  EXPECT_TRUE(host.scale_openings.empty());
  EXPECT_EQ(host.created, 0);
  EXPECT_TRUE(host.refusals.empty());

  host.resample = true;
  data_import(*state, host);
  ASSERT_EQ(host.scale_openings.size(), 1u);
  EXPECT_EQ(host.scale_openings[0].sampling, "1000");
  EXPECT_EQ(host.created, 1);
  EXPECT_EQ(state->doc.sampling_frequency, 1000);
  EXPECT_EQ(state->doc.length(), 5);  // 0, 1, 2, 3, 4 ms
  ASSERT_FALSE(host.warnings.empty());
  EXPECT_NE(host.warnings[0].find("were resampled at 1000 Hz: 5 samples"), std::string::npos) << host.warnings[0];

  // Another frequency typed in SELECT SCALE: the grid is that one's.
  host.sampling_answer = "2000";
  host.warnings.clear();
  data_import(*state, host);
  EXPECT_EQ(host.created, 2);
  EXPECT_EQ(state->doc.sampling_frequency, 2000);
  EXPECT_EQ(state->doc.length(), 9);
  ASSERT_FALSE(host.warnings.empty());
  EXPECT_NE(host.warnings[0].find("were resampled at 2000 Hz: 9 samples"), std::string::npos) << host.warnings[0];
}

TEST_F(DataImportByName, ACsvFileOfSeveralValueColumnsAsksWhichToRead) {
  // Metadata in column 1, time in 2, two channels: the channels are asked.
  host.path = write("two.csv", "Model,X\n,time (s),CH1 (V),CH2 (mV)\nunit,0,1,1000\n,0.001,2,-2000\n");
  host.column_answer.reset();
  data_import(*state, host);
  ASSERT_EQ(host.column_questions.size(), 1u);
  EXPECT_EQ(host.column_questions[0], (std::vector<std::string>{"CH1 (V)", "CH2 (mV)"}));
  EXPECT_EQ(host.created, 0);
  EXPECT_TRUE(host.scale_openings.empty());
  host.column_answer = 1;
  data_import(*state, host);
  EXPECT_EQ(host.created, 1);
  ASSERT_EQ(state->doc.length(), 2);
  EXPECT_EQ(state->doc.sampling_frequency, 1000);
  EXPECT_LT(state->doc.samples[1], 0);  // -2 V, not CH1's 2 V
  // One value column: no question.
  host.path = write("one.csv", "time,v\n0,1\n0.001,2\n");
  data_import(*state, host);
  EXPECT_EQ(host.column_questions.size(), 2u);
  EXPECT_EQ(host.created, 2);
}

}  // namespace
}  // namespace zrt
