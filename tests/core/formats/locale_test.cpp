// Reading and writing do not depend on the process locale: under a locale
// whose decimal mark is a comma every format gives the same bytes and the
// same values as under "C".
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <vector>

#include "formats/waveform_files.h"

namespace zrt {
namespace {

struct Written {
  std::vector<std::string> bytes;
  std::vector<std::vector<int>> codes;
  std::vector<float> amplitudes;
};

Written write_and_read_every_format() {
  auto state = std::make_unique<AppState>();
  state->doc.sampling_frequency = 123456;
  state->doc.amplitude_range = 2.5f;
  state->doc.last_index = -1;
  const int codes[] = {2047, -2047, 0, 1, -1, 1234, -999};
  for (int code : codes)
    state->doc.samples[static_cast<std::size_t>(++state->doc.last_index)] = static_cast<SampleCode>(code);
  Written out;
  auto reader = std::make_unique<AppState>();
  for (FileFormat f : {FileFormat::Native, FileFormat::Text, FileFormat::Csv, FileFormat::Wav, FileFormat::Npy}) {
    out.bytes.push_back(document_bytes(f, state->doc).value_or(""));
    *reader = AppState{};
    EXPECT_TRUE(read_document(*reader, f, out.bytes.back()).ok());
    out.codes.emplace_back(reader->doc.samples.begin(), reader->doc.samples.begin() + reader->doc.length());
    out.amplitudes.push_back(reader->doc.amplitude_range);
  }
  return out;
}

TEST(Locale, ADecimalCommaLocaleChangesNoByteAndNoValue) {
  const Written in_c = write_and_read_every_format();
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale (scripts/setup makes it)";
  std::locale::global(std::locale("de_DE.UTF-8"));
  ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
  const Written in_de = write_and_read_every_format();
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, previous.c_str());
  for (std::size_t i = 0; i < in_c.bytes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(in_de.bytes[i], in_c.bytes[i]);
    EXPECT_EQ(in_de.codes[i], in_c.codes[i]);
    EXPECT_EQ(in_de.amplitudes[i], in_c.amplitudes[i]);
  }
  // The CSV reader takes a decimal comma only where the file has one.
  auto state = std::make_unique<AppState>();
  ASSERT_TRUE(read_document(*state, FileFormat::Csv, "0;1,25\n0,5;2\n").ok());
  EXPECT_EQ(state->doc.sampling_frequency, 100);  // 2 Hz, limited
}

}  // namespace
}  // namespace zrt
