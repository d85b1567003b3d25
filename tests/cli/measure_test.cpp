// `zrt770 measure`, `zrt770 spectrum` and the script word `measure`: the
// outputs' forms, the spectrum's files read back, the refused ranges. The
// values themselves are checked against NumPy (measure_numpy_check.py).
#include <QImage>
#include <cmath>
#include <sstream>

#include "cli_test_support.h"

namespace zrt::test {
namespace {

class Measure : public CliTest {
 protected:
  void SetUp() override {
    // 1000 samples, 10 cycles: 9999000 / 100 = 99990 Hz.
    ASSERT_EQ(run({"generate", "sine", "cycles=10", "length=1000", "-o", file("s.dat")}).status, 0);
  }
};

TEST_F(Measure, KeysInOrderAsLinesAndAsJson) {
  const auto lines = run({"measure", "s.dat", "--from", "100", "--to", "599"});
  ASSERT_EQ(lines.status, 0) << lines.err;
  std::istringstream in(lines.out);
  std::vector<std::string> keys;
  for (std::string line; std::getline(in, line);) keys.push_back(line.substr(0, line.find(':')));
  EXPECT_EQ(keys, (std::vector<std::string>{"from", "to", "samples", "duration", "min", "max", "peak-to-peak", "mean",
                                            "rms", "ac-rms", "frequency", "period"}));
  EXPECT_NE(lines.out.find("from: 100\nto: 599\nsamples: 500\n"), std::string::npos);
  EXPECT_NE(lines.out.find("max: 15\n"), std::string::npos);

  const auto json = run({"measure", "s.dat", "--json"});
  ASSERT_EQ(json.status, 0);
  EXPECT_EQ(json.out.rfind("{\"from\": 0, \"to\": 999, \"samples\": 1000, ", 0), 0u) << json.out;
  const auto at = json.out.find("\"frequency\": ");
  ASSERT_NE(at, std::string::npos);
  EXPECT_NEAR(std::stod(json.out.substr(at + 13)), 99990, 0.1);  // 1e-5 of a bin: the generator's single precision
}

TEST_F(Measure, FlatRangeHasNoFrequency) {
  ASSERT_EQ(run({"generate", "dc", "length=100", "-o", "dc.dat"}).status, 0);
  const auto r = run({"measure", "dc.dat"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("frequency"), std::string::npos);
  EXPECT_EQ(r.out.find("period"), std::string::npos);
  const auto s = run({"spectrum", "dc.dat"});
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.out, "");
  expect_one_error_line(s, "dc.dat: the range is flat");
}

TEST_F(Measure, SpectrumSummaryAndCsvAndPlots) {
  const auto summary = run({"spectrum", "s.dat", "--window", "blackman-harris"});
  ASSERT_EQ(summary.status, 0) << summary.err;
  EXPECT_EQ(summary.out.rfind("fundamental: 99990.", 0), 0u) << summary.out;
  for (const char* key : {"\nlevel: ", "\nh2: 199980.", "\nh5: ", "\nthd: ", "\nthd-percent: ", "\nsfdr: "}) {
    EXPECT_NE(summary.out.find(key), std::string::npos) << key;
  }
  ASSERT_EQ(run({"spectrum", "s.dat", "--from", "0", "--to", "99", "-o", "s.CSV"}).status, 0);
  const std::string csv = read_file(file("s.CSV"));
  EXPECT_EQ(csv.rfind("frequency (Hz),level (dBFS)\n0,", 0), 0u);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 51);  // 100 samples: bins 0 ... 50
  EXPECT_NE(csv.find("\n99990,"), std::string::npos);           // bin 1 of 100 samples

  const auto to_stdout = run({"spectrum", "s.dat", "-o", "-", "--format", "csv"});
  EXPECT_EQ(to_stdout.out.rfind("frequency (Hz),level (dBFS)\n0,", 0), 0u);
  EXPECT_EQ(std::count(to_stdout.out.begin(), to_stdout.out.end(), '\n'), 1 + 501);

  ASSERT_EQ(run({"spectrum", "s.dat", "-o", "s.png"}).status, 0);
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(file("s.png"))));
  EXPECT_GT(image.width(), 600);
  ASSERT_EQ(run({"spectrum", "s.dat", "-o", "s.pdf"}).status, 0);
  EXPECT_EQ(read_file(file("s.pdf")).rfind("%PDF-", 0), 0u);
}

TEST_F(Measure, BadRangesAndWindowsAreUsageErrorsThatWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string error;
  } cases[] = {
      {{"--from", "1000"}, 2, "--from 1000 lies beyond the last index 999"},
      {{"--to", "5000"}, 2, "--to 5000 lies beyond the last index 999"},
      {{"--from", "20", "--to", "10"}, 2, "--from 20 lies after --to 10"},
      {{"--from", "7", "--to", "7"}, 2, "the range 7 ... 7 holds fewer than 2 samples"},
      {{"--from", "-1"}, 2, ""},
      {{"--to", "1x"}, 2, "--to '1x' is not a sample index"},
      {{"--window", "hanning"}, 2, "--window 'hanning' is not a window"},
  };
  for (const auto& c : cases) {
    for (const std::string command : {"measure", "spectrum"}) {
      if (command == "measure" && c.args[0] == "--window") continue;
      std::vector<std::string> args = {command, "s.dat"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      if (command == "spectrum") args.insert(args.end(), {"-o", "out.csv"});
      const auto r = run(args);
      EXPECT_EQ(r.status, c.status) << command << " " << c.args[0];
      expect_one_error_line(r, c.error);
      EXPECT_EQ(r.out, "");
      EXPECT_FALSE(fs::exists(file("out.csv")));
    }
  }
  const auto missing = run({"measure", "missing.dat"});
  EXPECT_EQ(missing.status, 1);
  expect_one_error_line(missing, "missing.dat: cannot read: No such file or directory");
  const auto bad_out = run({"spectrum", "s.dat", "-o", "out.txt"});
  EXPECT_EQ(bad_out.status, 2);
  EXPECT_FALSE(fs::exists(file("out.txt")));
}

TEST_F(Measure, ScriptWordMeasuresTheLastSelectionElseTheWholeWaveform) {
  const auto r =
      run({"run", "-"}, "measure\nopen s.dat\nmeasure\nselect 100 599\nmeasure window=flattop\nselect 5 5\nmeasure\n");
  ASSERT_EQ(r.status, 0) << r.err;
  expect_one_error_line(r, "-:1: measure skipped: no document is open");
  std::istringstream in(r.out);
  std::string whole, selected, one;
  std::getline(in, whole);
  std::getline(in, selected);
  std::getline(in, one);
  EXPECT_EQ(whole.rfind("samples=1000 duration=0.00010001000100010001 min=-15 max=15 peak-to-peak=30 ", 0), 0u);
  EXPECT_NE(whole.find(" frequency=99990."), std::string::npos) << whole;
  EXPECT_EQ(selected.rfind("samples=500 ", 0), 0u) << selected;
  EXPECT_EQ(one, whole);  // a selection of one sample measures the whole waveform

  const auto bad = run({"run", "-"}, "open s.dat\nmeasure window=hanning\n");
  EXPECT_EQ(bad.status, 2);
  expect_one_error_line(bad, "-:2: measure: 'window=hanning'");
}

}  // namespace
}  // namespace zrt::test
