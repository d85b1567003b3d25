#include "formats/csv_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "formats_test_support.h"

namespace zrt {
namespace {

struct CsvCase {
  const char* what;
  std::string text;
  int column;
  std::vector<double> values;
  std::optional<double> sampling;
};

TEST(CsvReader, ReadsEveryDialect) {
  const CsvCase cases[] = {
      {"one column", "0.5\n-1\n2e-3\n", 0, {0.5, -1, 0.002}, std::nullopt},
      {"time and value, header", "time (s),voltage (V)\n0,1\n0.001,2\n0.002,3\n", 0, {1, 2, 3}, 1000},
      {"CR LF, plus signs, quotes", "\"t\",\"v\"\r\n0,+1\r\n\"0.5\",\"-1\"\r\n", 0, {1, -1}, 2},
      {"semicolons, decimal commas", "Zeit;Spannung\n0;1,5\n0,25;-2,25\n0,5;0\n", 0, {1.5, -2.25, 0}, 4},
      {"semicolons, decimal points", "0;1.5\n1;2.5\n", 0, {1.5, 2.5}, 1},
      {"tabs, decimal commas", "0\t1,5\n0,1\t2\n", 0, {1.5, 2}, 10},
      {"blanks (numpy.savetxt)", "# a comment\n0.000e+00 1.5e+00\n1.000e-06  -1.0e+00\n", 0, {1.5, -1}, 1000000},
      {"third column", "0,1,10\n1,2,20\n", 3, {10, 20}, 1},
      {"trailing empty fields", "X,CH1,\nSecond,Volt,\n0,0.04,\n0.5,0.08,\n", 0, {0.04, 0.08}, 2},
      {"blank lines and comments inside", "0,1\n\n# note\n1,2\n", 0, {1, 2}, 1},
      {"median step, 1 % jitter", "0,1\n1,1\n2.01,1\n3,1\n4,1\n", 0, {1, 1, 1, 1, 1}, 1},
      {"a names row of time and v (a unit word)", "time,v\n0,1\n0.5,2\n", 0, {1, 2}, 2},
      {"a step in a comment", "# dt = 1e-6\n0.5\n0.25\n", 0, {0.5, 0.25}, 1000000},
      {"a step after a colon", "XInc: 2e-6\nXOrg: 0\n0.5\n0.25\n", 0, {0.5, 0.25}, 500000},
      {"a rate in the header", "Sample Rate;2,5E+05\nCH1;CH2\n0,5;1\n0,25;2\n", 0, {0.5, 0.25}, 250000},
      {"header and data delimiters differ",
       "Sample Interval,1e-5\n0\t0.5\n1\t0.25\n2\t0.1\n",
       0,
       {0.5, 0.25, 0.1},
       100000},
      {"own comment wins", "# zrt770 sampling=500 amplitude=2.5\ntime (s),voltage (V)\n0,1\n1,1\n", 0, {1, 1}, 500},
  };
  for (const CsvCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ImportedValues wave = test::decoded_or_fail(parse_csv_file(c.text, c.column));
    EXPECT_EQ(wave.values, c.values);
    EXPECT_EQ(wave.sampling_frequency, c.sampling);
    EXPECT_FALSE(wave.fractions);
  }
}

TEST(CsvReader, OwnCommentGivesTheAmplitude) {
  const ImportedValues wave = test::decoded_or_fail(parse_csv_file("# zrt770 sampling=9999000 amplitude=0.15\n0.1\n"));
  EXPECT_EQ(wave.amplitude_range, 0.15);
  EXPECT_EQ(wave.sampling_frequency, 9999000);
}

TEST(CsvReader, RefusesWithAReason) {
  const struct {
    std::string text;
    int column;
    const char* reason;
  } cases[] = {
      {"", 0, "no numbers"},
      {"time,voltage\n# only a header\n", 0, "no numbers"},
      {"0,1\n1,1\n1.5,1\n2.5,1\n", 0, "vary by more than 1 %"},
      {"0,1\n0,1\n0,1\n", 0, "does not increase"},
      {"0,1\n1,2\nend of data\n", 0, "line 3 is not a row of numbers"},
      {"0,1\n1\n", 0, "line 2 has no column 2"},
      {"1\n2\n", 2, "line 1 has no column 2"},
      {"0,nan\n", 0, "line 1 is not a row of numbers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const DecodedFile decoded = parse_csv_file(c.text, c.column);
    EXPECT_FALSE(decoded.wave.has_value());
    EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << decoded.error;
  }
}

TEST(CsvReader, KeepsTheFirst131072ValuesAndCountsTheRest) {
  std::string text;
  for (int i = 0; i < kBufferSize + 5; ++i) text += std::to_string(i % 7) + "\n";
  const ImportedValues wave = test::decoded_or_fail(parse_csv_file(text));
  EXPECT_EQ(wave.values.size(), static_cast<std::size_t>(kBufferSize));
  EXPECT_EQ(wave.dropped, 5u);
  EXPECT_EQ(wave.values.back(), (kBufferSize - 1) % 7);
}

TEST(CsvWriter, WritesTheCommentHeaderAndShortestValues) {
  Document doc;
  doc.sampling_frequency = 4;
  doc.amplitude_range = 15.0f;
  doc.samples[0] = 2047;
  doc.samples[1] = 0;
  doc.samples[2] = -1024;
  doc.last_index = 2;
  EXPECT_EQ(csv_file_bytes(doc),
            "# zrt770 sampling=4 amplitude=15\n"
            "time (s),voltage (V)\n"
            "0,15\n"
            "0.25,0\n"
            "0.5,-7.503664\n");
  // What this program writes holds nothing more than a write gives back.
  const DecodedFile own = parse_csv_file(csv_file_bytes(doc));
  ASSERT_TRUE(own.wave.has_value());
  EXPECT_FALSE(own.holds_more);
  EXPECT_TRUE(own.wave->warnings.empty());
  EXPECT_TRUE(parse_csv_file("# a note\n" + csv_file_bytes(doc)).holds_more);
}

}  // namespace
}  // namespace zrt
