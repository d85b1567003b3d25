// Small files kept in tests/data: a hand-made oscilloscope export, a file
// from numpy.save and one from sox (with sox's own text dump of it).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "files/atomic_file.h"
#include "formats/csv_file.h"
#include "formats/npy_file.h"
#include "formats/wav_file.h"
#include "formats_test_support.h"

namespace zrt {
namespace {

std::string data_file(const std::string& name) {
  return read_whole_file(std::string(ZRT_TEST_DATA) + "/" + name).value_or("");
}

TEST(DataFiles, OscilloscopeExportWithMetadataSemicolonsAndDecimalCommas) {
  const std::string bytes = data_file("scope_semicolons_decimal_commas.csv");
  const ImportedValues ch1 = test::decoded_or_fail(parse_csv_file(bytes));
  EXPECT_EQ(ch1.values, (std::vector<double>{0.12, 0.5, 1, 2.5, -0.125, -2.5, 14.99, -15}));
  EXPECT_EQ(ch1.sampling_frequency, 1000000);
  const ImportedValues ch2 = test::decoded_or_fail(parse_csv_file(bytes, 3));
  EXPECT_EQ(ch2.values, (std::vector<double>{-1.5, -1.25, -1, -0.5, 0, 0.5, 1, 1.5}));
}

TEST(DataFiles, NumpySaveBigEndianInt16) {
  const ImportedValues wave = test::decoded_or_fail(parse_npy_file(data_file("numpy_big_endian_int16.npy")));
  EXPECT_EQ(wave.values, (std::vector<double>{-3000, -2000, -1000, 0, 1000, 2000, 3000, 4000}));
}

TEST(DataFiles, Sox24BitStereoGivesTheCodesOfSoxsValues) {
  const std::string wav = data_file("sox_24bit_stereo.wav");
  // sox's text dump: "; ..." lines, then time and one column per channel.
  const std::string dump = data_file("sox_24bit_stereo.dat");
  for (int channel : {1, 2}) {
    SCOPED_TRACE(channel);
    const ImportedValues wave = test::decoded_or_fail(parse_wav_file(wav, channel));
    const ImportedValues listed = test::decoded_or_fail(parse_csv_file(dump, channel + 1));
    EXPECT_EQ(wave.sampling_frequency, 8000);
    EXPECT_EQ(listed.sampling_frequency, 8000);
    ASSERT_EQ(wave.values.size(), listed.values.size());
    for (std::size_t i = 0; i < listed.values.size(); ++i) {
      bool clamped = false;
      EXPECT_EQ(value_to_code(wave.values[i], true, 15.0f, clamped), std::lround(listed.values[i] * 2048)) << i;
      EXPECT_NEAR(wave.values[i], listed.values[i], 1e-9) << i;
    }
  }
}

}  // namespace
}  // namespace zrt
