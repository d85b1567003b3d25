// MATLAB files and NumPy archives as this program writes them: exact round
// trips, and the refusals with their reasons. Files written by scipy, numpy
// and h5py are read in tests/cli/archives_tools_check.py.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "files/atomic_file.h"
#include "formats/waveform_files.h"

namespace zrt {
namespace {

std::unique_ptr<AppState> state_with(int count, int sampling, float amplitude) {
  auto state = std::make_unique<AppState>();
  state->doc.sampling_frequency = sampling;
  state->doc.amplitude_range = amplitude;
  state->doc.last_index = count - 1;
  std::mt19937 random(19);
  std::uniform_int_distribution<int> code(kMinCode, kMaxCode);
  for (int i = 0; i < count; ++i)
    state->doc.samples[static_cast<std::size_t>(i)] = static_cast<SampleCode>(code(random));
  state->doc.samples[0] = kMaxCode;
  if (count > 1) state->doc.samples[1] = kMinCode;
  return state;
}

TEST(ArchiveFiles, OurFilesReadBackExactly) {
  const struct {
    int count;
    int sampling;
    float amplitude;
  } docs[] = {{kBufferSize, 44100, 7.5f}, {3, 100, 0.15f}, {1, 9999000, 15.0f}};
  for (const FileFormat format : {FileFormat::Mat, FileFormat::Npz}) {
    for (const auto& d : docs) {
      SCOPED_TRACE(std::string(format_word(format)) + " of " + std::to_string(d.count));
      const auto written = state_with(d.count, d.sampling, d.amplitude);
      std::string error;
      const auto bytes = document_bytes(format, written->doc, &error);
      ASSERT_TRUE(bytes) << error;
      EXPECT_EQ(document_bytes(format, written->doc), bytes) << "the same waveform gives the same bytes";
      const DecodedFile decoded = decode_value_file(format, *bytes);
      ASSERT_TRUE(decoded.wave) << decoded.error;
      EXPECT_FALSE(decoded.holds_more);

      AppState read;
      const ReadReport report = read_document(read, format, *bytes);
      ASSERT_TRUE(report.ok()) << report.error;
      EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
      EXPECT_EQ(read.doc.last_index, d.count - 1);
      EXPECT_EQ(read.doc.sampling_frequency, d.sampling);
      EXPECT_EQ(read.doc.amplitude_range, d.amplitude);
      EXPECT_TRUE(
          std::equal(read.doc.samples.begin(), read.doc.samples.begin() + d.count, written->doc.samples.begin()));
    }
  }
}

// Files holding more than the waveform and its scale, as numpy.savez and
// scipy.io.savemat wrote them: y = [0.5, -1, 2], fs = 1000, a text `note`.
TEST(ArchiveFiles, OtherFilesSayTheyHoldMore) {
  for (const auto& [name, format] :
       {std::pair{"numpy_savez_extra.npz", FileFormat::Npz}, std::pair{"scipy_savemat_extra.mat", FileFormat::Mat}}) {
    SCOPED_TRACE(name);
    const auto bytes = read_whole_file(std::string(ZRT_TEST_DATA) + "/" + name);
    ASSERT_TRUE(bytes);
    const DecodedFile decoded = decode_value_file(format, *bytes);
    ASSERT_TRUE(decoded.wave) << decoded.error;
    EXPECT_TRUE(decoded.holds_more);
    EXPECT_EQ(decoded.wave->values, (std::vector<double>{0.5, -1.0, 2.0}));
    EXPECT_EQ(decoded.wave->sampling_frequency, 1000.0);
    EXPECT_FALSE(decoded.wave->amplitude_range);
  }
}

TEST(ArchiveFiles, RefusalsSayTheReason) {
  const auto state = state_with(1000, 1000, 5.0f);
  const std::string npz = *document_bytes(FileFormat::Npz, state->doc);
  const std::string mat = *document_bytes(FileFormat::Mat, state->doc);
  std::string npz_flipped = npz;
  npz_flipped[npz.size() / 2] = static_cast<char>(npz_flipped[npz.size() / 2] ^ 0x40);  // inside y's stored data
  const struct {
    FileFormat format;
    std::string bytes;
    std::string variable;
    std::string says;
  } cases[] = {
      {FileFormat::Npz, "", "", "an empty file"},
      {FileFormat::Npz, "PK\x03\x04 not really", "", "not a NumPy archive (Not a zip archive)"},
      {FileFormat::Npz, npz.substr(0, npz.size() / 2), "", "not a NumPy archive (Not a zip archive)"},
      {FileFormat::Npz, npz_flipped, "", "the archive member y.npy cannot be read: CRC error"},
      {FileFormat::Npz, npz, "z", "the archive holds no array z (it holds y, fs, amplitude)"},
      {FileFormat::Npz, npz, "fs", "the array fs: a NumPy array of shape (), not one row or column of values"},
      {FileFormat::Mat, "", "", "an empty file"},
      {FileFormat::Mat, std::string(300, 'x'), "", "not a MATLAB file of format 4, 5 or 7.3 (libmatio cannot open it)"},
      {FileFormat::Mat, mat, "z",
       "the file holds no variable z (y: numbers of 1 x 1000; fs: numbers of 1 x 1; amplitude: numbers of 1 x 1)"},
  };
  for (const auto& c : cases) {
    ReadOptions options;
    options.variable = c.variable;
    const DecodedFile decoded = decode_value_file(c.format, c.bytes, options);
    EXPECT_FALSE(decoded.wave) << c.says;
    EXPECT_EQ(decoded.error, c.says);
  }
}

TEST(ArchiveFiles, ACutMatFileIsRefusedNotReadShort) {
  const auto state = state_with(1000, 1000, 5.0f);
  const std::string mat = *document_bytes(FileFormat::Mat, state->doc);
  for (const std::size_t keep : {std::size_t{128}, std::size_t{200}, mat.size() / 2, mat.size() - 1}) {
    const DecodedFile decoded = decode_value_file(FileFormat::Mat, mat.substr(0, keep));
    // What is left before the cut may still hold y whole (the scalars come after it).
    if (decoded.wave) {
      EXPECT_EQ(decoded.wave->values.size(), 1000u) << keep;
    } else {
      EXPECT_FALSE(decoded.error.empty()) << keep;
    }
  }
}

}  // namespace
}  // namespace zrt
