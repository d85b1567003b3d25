#include "files/native_file.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <filesystem>

#include "files_test_support.h"

namespace zrt {
namespace {

using test::document_with;
using test::fresh_document;
using test::TempFolder;

const std::string kThreeSamples = "ZRT770 ARBITRARY : SAMPLING  = 9.999MHz,AMPLITUDE =  15.0 V,   020474094";
const std::string kHeader = "ZRT770 ARBITRARY : SAMPLING  = 9.999MHz,AMPLITUDE =  15.0 V,";

TEST(NativeFileWrite, WritesTheExactBytes) {
  EXPECT_EQ(native_file_bytes(*document_with({-2047, 0, 2047})), kThreeSamples);
  EXPECT_EQ(native_file_bytes(*document_with({})), kHeader);
  EXPECT_EQ(native_file_bytes(*document_with({-2000}, 100, 0.15f)),
            "ZRT770 ARBITRARY : SAMPLING  = 100.0 Hz,AMPLITUDE =  150mV,  47");
}

TEST(NativeFileRead, ReadsTheFixtureBack) {
  auto doc = fresh_document();
  doc->sampling_frequency = 0;
  doc->amplitude_range = 0;
  ASSERT_TRUE(read_native_file(ZRT_TEST_DATA "/native_three_samples.dat", *doc));
  EXPECT_EQ(doc->last_index, 2);
  EXPECT_EQ(doc->samples[0], -2047);
  EXPECT_EQ(doc->samples[1], 0);
  EXPECT_EQ(doc->samples[2], 2047);
  EXPECT_EQ(doc->sampling_frequency, 9999000);
  EXPECT_EQ(doc->amplitude_range, 15.0f);
  EXPECT_TRUE(doc->saved);
}

TEST(NativeFileRead, MismatchLeavesTheDocumentAsReset) {
  const std::string texts[] = {"", "ZRT770 ARBITRARY :", "zrt770 ARBITRARY : SAMPLING  = 1Hz,AMPLITUDE = 1V,2047",
                               std::string("\0\1\2\3\4\5\6\7\x80\xff ZRT770 ARBITRARY : ", 30)};
  for (const auto& text : texts) {
    auto doc = fresh_document();
    EXPECT_FALSE(parse_native_file(text, *doc)) << text;
    EXPECT_EQ(doc->last_index, -1);
    EXPECT_EQ(doc->sampling_frequency, 9999000);
    EXPECT_EQ(doc->amplitude_range, 15.0f);
    EXPECT_TRUE(doc->saved);
  }
}

TEST(NativeFileRead, SampleFieldsReadLikeAtoiAndClamp) {
  struct Case {
    const char* fields;
    int last_index;
    std::initializer_list<int> codes;
  };
  const Case cases[] = {
      {"9999", 0, {2047}},
      {"  -5", 0, {-2047}},
      {"   0  47", 1, {-2047, -2000}},
      {"+100 12x\t  9", 2, {100 - 2047, 12 - 2047, 9 - 2047}},
      {"abcd", 0, {-2047}},
      {"2047204", 0, {0}},  // the trailing 3 bytes are no field
      {"", -1, {}},
  };
  for (const auto& c : cases) {
    auto doc = fresh_document();
    ASSERT_TRUE(parse_native_file(kHeader + c.fields, *doc)) << c.fields;
    EXPECT_EQ(doc->last_index, c.last_index) << c.fields;
    std::size_t i = 0;
    for (int code : c.codes) EXPECT_EQ(doc->samples[i++], code) << c.fields;
  }
}

TEST(NativeFileRead, StopsAfterTheBufferIsFull) {
  std::string bytes = kHeader;
  for (int i = 0; i < kBufferSize + 8; ++i) bytes += i < kBufferSize ? "4094" : "   0";
  auto doc = fresh_document();
  ASSERT_TRUE(parse_native_file(bytes, *doc));
  EXPECT_EQ(doc->last_index, kMaxIndex);
  EXPECT_EQ(doc->samples[kMaxIndex], 2047);
}

TEST(NativeFileRead, HeaderFieldsAreBoundedAndSaturated) {
  struct Case {
    std::string header;
    int hz;
    float volts;
    int last_index;
  };
  const Case cases[] = {
      // Absurd values saturate instead of overflowing the conversions.
      {"SAMPLING  = 1e99Hz,AMPLITUDE = -1e300V,", INT_MAX, -FLT_MAX, -1},
      {"SAMPLING  = -1e99Hz,AMPLITUDE = 1e39V,", INT_MIN, FLT_MAX, -1},
      // A value longer than the gathering bound is cut: the 5 lies beyond it.
      {"SAMPLING  = " + std::string(300, '0') + "5,AMPLITUDE = 2V,2047", 0, 2.0f, 0},
      // "=" discards what was gathered before it; the name is not examined.
      {"X=Y=62.50KHz,=1.5,", 62500, 1.5f, -1},
      // Without "," the field runs to the end: no amplitude, no samples.
      {"SAMPLING  = 100.0 Hz", 100, 0.0f, -1},
      {"", 0, 0.0f, -1},
  };
  for (const auto& c : cases) {
    auto doc = fresh_document();
    ASSERT_TRUE(parse_native_file("ZRT770 ARBITRARY : " + c.header, *doc));
    EXPECT_EQ(doc->sampling_frequency, c.hz) << c.header;
    EXPECT_EQ(doc->amplitude_range, c.volts) << c.header;
    EXPECT_EQ(doc->last_index, c.last_index) << c.header;
  }
}

TEST(NativeFileRead, FileWrapperNeverCreatesOrNeedsWriteAccess) {
  TempFolder folder;
  const std::string missing = folder.file("missing.dat");
  auto doc = fresh_document();
  EXPECT_FALSE(read_native_file(missing, *doc));
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(doc->last_index, -1);
  EXPECT_FALSE(read_native_file(folder.path().string(), *doc));  // a folder

  const std::string read_only = folder.file("read_only.dat");
  folder.write("read_only.dat", kThreeSamples);
  std::filesystem::permissions(read_only, std::filesystem::perms::owner_read);
  EXPECT_TRUE(read_native_file(read_only, *doc));
  EXPECT_EQ(doc->last_index, 2);
  EXPECT_EQ(TempFolder::read(read_only), kThreeSamples);
}

// The saved flag is the commands' (FileCommands tests); the writer only writes.
TEST(NativeFileWrite, WritesOnlyWhereItCanAndLeavesTheSavedFlag) {
  TempFolder folder;
  auto doc = document_with({-2047, 0, 2047});
  doc->saved = false;
  std::string error;
  EXPECT_FALSE(write_native_file(folder.file("no_such_folder/wave.dat"), *doc, &error));
  EXPECT_FALSE(error.empty());

  const std::string path = folder.file("wave.dat");
  ASSERT_TRUE(write_native_file(path, *doc, &error)) << error;
  EXPECT_FALSE(doc->saved);
  EXPECT_EQ(TempFolder::read(path), kThreeSamples);
}

TEST(NativeFileRoundTrip, KeepsEveryCode) {
  auto doc = fresh_document();
  doc->last_index = kMaxIndex;
  for (int i = 0; i < kBufferSize; ++i) doc->samples[static_cast<std::size_t>(i)] = clamp_code(i % 4095 - 2047);
  auto back = fresh_document();
  ASSERT_TRUE(parse_native_file(native_file_bytes(*doc), *back));
  EXPECT_EQ(back->last_index, kMaxIndex);
  EXPECT_TRUE(back->samples == doc->samples);
  EXPECT_EQ(back->sampling_frequency, 9999000);
}

}  // namespace
}  // namespace zrt
