#include "files/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "files_test_support.h"
#include "numtext/number_text.h"

namespace zrt {
namespace {

using test::document_with;
using test::fresh_document;
using test::TempFolder;

const std::string kHeaderLine = "SAMPLING  = 9.999MHz,AMPLITUDE =  15.0 V,\r\n";

TEST(TextFileWrite, WritesHeaderAndVoltages) {
  EXPECT_EQ(text_file_bytes(*document_with({2047, 0, -1024})), kHeaderLine + " 15.00 V 0.000mV-7.503 V");
  EXPECT_EQ(text_file_bytes(*document_with({})), kHeaderLine);
}

TEST(TextFileWrite, EndsEveryEighthValueWithALineEnd) {
  const std::string eight = " 0.000mV 0.000mV 0.000mV 0.000mV 0.000mV 0.000mV 0.000mV 0.000mV\r\n";
  auto doc = fresh_document();
  doc->last_index = 15;
  EXPECT_EQ(text_file_bytes(*doc), kHeaderLine + eight + eight);
  doc->last_index = 16;
  EXPECT_EQ(text_file_bytes(*doc), kHeaderLine + eight + eight + " 0.000mV");
}

TEST(TextFileRead, ReadsTheFixtureWithTruncation) {
  auto doc = fresh_document();
  ASSERT_TRUE(read_text_file(ZRT_TEST_DATA "/text_three_samples.txt", *doc));
  EXPECT_EQ(doc->last_index, 2);
  EXPECT_EQ(doc->samples[0], 2047);
  EXPECT_EQ(doc->samples[1], 0);
  EXPECT_EQ(doc->samples[2], -1023);  // -7.503 / 15 x 2047 = -1023.9, toward zero
  EXPECT_EQ(doc->sampling_frequency, 9999000);
  EXPECT_EQ(doc->amplitude_range, 15.0f);
  EXPECT_TRUE(doc->saved);
}

TEST(TextFileRead, TokensAndHeaders) {
  struct Case {
    const char* name;
    std::string bytes;
    int hz;
    float volts;
    int last_index;
    std::initializer_list<int> codes;
  };
  const Case cases[] = {
      {"empty", "", 0, 0.0f, -1, {}},
      {"no values", "SAMPLING  = 1.000KHz,AMPLITUDE =  10.0 V,\r\n", 1000, 10.0f, -1, {}},
      {"header without comma", "SAMPLING  = 1.000KHz", 1000, 0.0f, -1, {}},
      {"clamped", "S=1,A=1,\r\n 5.000 V-2.000 V 500.0mV", 1, 1.0f, 2, {2047, -2047, 1023}},
      // An 11-character token without "V" is parsed whole; the next begins after it.
      {"long token", "S=1,A=1,12345678901 0.001V", 1, 1.0f, 1, {2047, 2}},
      // A token cut off by the end of the file is dropped.
      {"cut token", "S=1,A=10,\r\n 1.000 V 2.00", 1, 10.0f, 0, {204}},
      {"blanks and line ends inside", "S=1,A=10,1\r\n.\n5 0 0 V", 1, 10.0f, 0, {307}},
      // With no amplitude range every code is 0 instead of a division by zero.
      {"zero amplitude", "S=1,A=0,\r\n 5.000 V-3.000 V", 1, 0.0f, 1, {0, 0}},
      {"missing amplitude", "S=1,,\r\n 5.000 V", 1, 0.0f, 0, {0}},
      {"absurd values", "S=1e99,A=1e-300, 1e300V-1e300V", INT_MAX, 0.0f, 1, {0, 0}},
      {"tiny amplitude", "S=-1e99,A=1e-30, 1V-1V", INT_MIN, 1e-30f, 1, {2047, -2047}},
  };
  for (const auto& c : cases) {
    auto doc = fresh_document();
    parse_text_file(c.bytes, *doc);
    EXPECT_EQ(doc->sampling_frequency, c.hz) << c.name;
    EXPECT_EQ(doc->amplitude_range, c.volts) << c.name;
    EXPECT_EQ(doc->last_index, c.last_index) << c.name;
    std::size_t i = 0;
    for (int code : c.codes) EXPECT_EQ(doc->samples[i++], code) << c.name << " index " << i - 1;
  }
}

// The reader's tokens taken one byte at a time, as the rules say: line ends
// and blanks skipped, a token up to a 'V' or its 11th byte, a cut last
// token dropped; each token's code from parse_quantity.
std::vector<SampleCode> codes_by_the_rules(std::string_view values, double amplitude_range) {
  std::vector<SampleCode> codes;
  std::string token;
  for (const char c : values) {
    if (c == '\r' || c == '\n' || c == ' ') continue;
    token += c;
    if (c == 'V' || token.size() == 11) {
      codes.push_back(volts_to_code(parse_quantity(token).value_or(0.0), amplitude_range));
      token.clear();
    }
    if (codes.size() == static_cast<std::size_t>(kBufferSize)) break;
  }
  return codes;
}

// Texts of every shape read as the rules read them, whatever the reader
// does for speed: files as Data Export writes them with blanks and line
// ends thrown in, and random bytes of the tokens' alphabet (long tokens, a
// 'V' far away, blanks inside, the end of the file anywhere).
TEST(TextFileRead, EveryTextReadsAsTheRulesSay) {
  std::mt19937 random(770);
  const std::string alphabet = "0123456789.-+eEmkuVVV   \r\n";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> code(kMinCode, kMaxCode), noise(0, 15);
  for (int round = 0; round < 300; ++round) {
    std::string values;
    if (round % 2 == 0) {
      auto written = fresh_document();
      written->amplitude_range = 15.0f;
      for (int k = 0; k < 1 + round * 7; ++k) {
        written->samples[static_cast<std::size_t>(++written->last_index)] = static_cast<SampleCode>(code(random));
      }
      const std::string file = text_file_bytes(*written);
      for (const char c : file.substr(file.find('\n') + 1)) {
        values += c;
        if (noise(random) == 0) values += noise(random) < 8 ? " " : "\r\n";
      }
    } else {
      const int n = 1 + round * 13;
      for (int k = 0; k < n; ++k) values += alphabet[pick(random)];
    }
    for (const float amplitude : {15.0f, 0.5f}) {
      char header[64];
      std::snprintf(header, sizeof header, "S=1,A=%g,", static_cast<double>(amplitude));
      // Whole, and fed in pieces of random sizes (a token across two pieces).
      const std::string bytes = header + values;
      auto whole = fresh_document();
      parse_text_file(bytes, *whole);
      auto pieces = fresh_document();
      TextReader reader(*pieces);
      std::uniform_int_distribution<std::size_t> piece(1, 100);
      for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = std::min(piece(random), bytes.size() - at);
        reader.feed(std::string_view(bytes).substr(at, n));
        at += n;
      }
      reader.finish();
      const std::vector<SampleCode> expected = codes_by_the_rules(values, whole->amplitude_range);
      for (const auto* doc : {whole.get(), pieces.get()}) {
        ASSERT_EQ(doc->last_index + 1, static_cast<int>(expected.size())) << values;
        for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(doc->samples[i], expected[i]) << values << " " << i;
      }
    }
  }
}

TEST(TextFileRead, StopsAfterTheBufferIsFull) {
  std::string bytes = "S=1,A=1,";
  for (int i = 0; i < kBufferSize + 8; ++i) bytes += i < kBufferSize ? " 1.000 V" : "-1.000 V";
  auto doc = fresh_document();
  parse_text_file(bytes, *doc);
  EXPECT_EQ(doc->last_index, kMaxIndex);
  EXPECT_EQ(doc->samples[kMaxIndex], 2047);
}

TEST(TextFileRead, UnreadableFileGivesZeroHeaderAndCreatesNothing) {
  TempFolder folder;
  const std::string missing = folder.file("missing.txt");
  auto doc = fresh_document();
  EXPECT_FALSE(read_text_file(missing, *doc));
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(doc->sampling_frequency, 0);
  EXPECT_EQ(doc->amplitude_range, 0.0f);
  EXPECT_EQ(doc->last_index, -1);
}

TEST(TextFileWrite, WritesThroughTheFileAndLeavesSavedAlone) {
  TempFolder folder;
  auto doc = document_with({2047, 0, -1024});
  doc->saved = false;
  const std::string path = folder.file("wave.txt");
  ASSERT_TRUE(write_text_file(path, *doc));
  EXPECT_FALSE(doc->saved);
  EXPECT_EQ(TempFolder::read(path), TempFolder::read(ZRT_TEST_DATA "/text_three_samples.txt"));
  EXPECT_FALSE(write_text_file(folder.file("no_such_folder/wave.txt"), *doc));
}

}  // namespace
}  // namespace zrt
