// The chunk walk that runs before libsndfile sees a WAV file: chunks that
// run past their end are refused with the reason (libsndfile loops on some
// of them), while the layouts streaming writers and cut-short files leave
// read as before.
#include "formats/riff_chunks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/atomic_file.h"
#include "formats/wav_file.h"
#include "formats_test_support.h"

namespace zrt {
namespace {

using namespace std::string_literals;

std::string le32(std::uint32_t v) {
  std::string s(4, '\0');
  for (std::size_t i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xff);
  return s;
}

const std::string kFmt = "fmt " + le32(16) + std::string("\x01\x00\x01\x00", 4) + le32(8000) + le32(16000) +
                         std::string("\x02\x00\x10\x00", 4);
// Four 16-bit samples: 0.5, -0.5, 0.25, -0.25 of full scale.
const std::string kSamples = std::string("\x00\x40\x00\xc0\x00\x20\x00\xe0", 8);
const std::string kData = "data" + le32(8) + kSamples;

std::string list_chunk(std::uint32_t size, std::uint32_t sub_size) {
  return "LIST" + le32(size) + "INFOICMT" + le32(sub_size) + "zrt770 amplitude=2.5\0\0"s;
}
const std::string kList = list_chunk(34, 22);

std::string riff(const std::string& chunks) { return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks; }

std::string with_data_size(std::uint32_t size) { return riff(kFmt + "data" + le32(size) + kSamples); }

std::string fuzz_finding() { return read_whole_file(std::string(ZRT_TEST_DATA) + "/list_past_the_end.wav").value_or(""); }

// The same finding with the LIST chunk's size set to `size`.
std::string fuzz_finding_sized(std::uint32_t size) { return fuzz_finding().replace(40, 4, le32(size)); }

TEST(RiffChunks, ChunksRunningPastTheirEndAreRefusedWithTheReason) {
  const struct {
    const char* what;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"the fuzz finding", fuzz_finding(),
       "its \"LIST\" chunk at byte 36 claims 4294901794 bytes, past the end of the file (202 bytes)"},
      {"the fuzz finding at 0x7fff0022", fuzz_finding_sized(0x7fff0022),
       "its \"LIST\" chunk at byte 36 claims 2147418146 bytes, past the end of the file (202 bytes)"},
      // Fitting the file, the finding's LIST still holds a sub-chunk of
      // 0xFFFFFFFF bytes, on which libsndfile loops alike.
      {"the fuzz finding, its LIST fitting", fuzz_finding_sized(202 - 44),
       "a sub-chunk at byte 48 claims 4294967295 bytes, past the end of its LIST chunk at byte 36"},
      {"a sub-chunk past its LIST, after the data", riff(kFmt + kData + list_chunk(34, 0xfffffff7)),
       "a sub-chunk at byte 64 claims 4294967287 bytes, past the end of its LIST chunk at byte 52"},
      {"an unnamed chunk past the end before the data", riff(kFmt + "\xff\xff\xff\xff" + le32(1000) + kData),
       "its chunk at byte 36 claims 1000 bytes, past the end of the file (60 bytes)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(riff_layout_fault(c.bytes).value_or("(none)"), c.reason) << c.what;
    const DecodedFile decoded = parse_wav_file(c.bytes);
    EXPECT_FALSE(decoded.wave) << c.what;
    EXPECT_EQ(decoded.error, c.reason) << c.what;
  }
}

TEST(RiffChunks, StreamedAndCutShortLayoutsReadAsBefore) {
  const std::vector<double> all = {0.5, -0.5, 0.25, -0.25};
  const struct {
    const char* what;
    std::string bytes;
    std::vector<double> values;
  } cases[] = {
      {"LIST before the data", riff(kFmt + kList + kData), all},
      {"LIST after the data", riff(kFmt + kData + kList), all},
      // libsndfile takes a data size of 0 for no frames, as it did before.
      {"data size 0 (streamed)", with_data_size(0), {}},
      {"data size 0xFFFFFFFF (streamed)", with_data_size(0xFFFFFFFF), all},
      {"data running past the end (cut short)", with_data_size(1000), all},
      {"cut short in the LIST after the data", riff(kFmt + kData + kList).substr(0, 44 + 16 + 20), all},
      {"an odd chunk without its pad byte at the end", riff(kFmt + kData + "junk" + le32(3) + "abc"), all},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(riff_layout_fault(c.bytes), std::nullopt) << c.what;
    const DecodedFile decoded = parse_wav_file(c.bytes);
    if (c.values.empty()) {
      EXPECT_EQ(decoded.error, "no numbers") << c.what;
      continue;
    }
    EXPECT_EQ(test::decoded_or_fail(decoded).values, c.values) << c.what;
  }
  // Bytes that are not RIFF/WAVE are left to the decoder.
  EXPECT_EQ(riff_layout_fault("FORM" + le32(0xffffffff) + "AIFF"), std::nullopt);
  EXPECT_EQ(riff_layout_fault("RIFF"), std::nullopt);
}

}  // namespace
}  // namespace zrt
