// The tool with CSV, WAV and NumPy files: every command that reads or
// writes a waveform takes them by name.
#include <string>

#include "cli_test_support.h"

namespace zrt::test {
namespace {

class FormatsCli : public CliTest {};

TEST_F(FormatsCli, ConvertingThroughEveryFormatGivesBackTheSameNativeFile) {
  ASSERT_EQ(run({"generate", "noise", "length=5000", "--sampling", "44100", "--amplitude-range", "7.5", "-o", "w.dat"})
                .status,
            0);
  const std::string original = read_file(file("w.dat"));
  for (const std::string name : {"w.csv", "w.TSV", "w.wav", "w.npy"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(run({"convert", "w.dat", name}).status, 0);
    // NumPy files carry volts alone: the scale comes back from the options.
    const bool npy = name == "w.npy";
    const ToolRun back = npy ? run({"convert", name, "back.dat", "--sampling", "44100", "--amplitude-range", "7.5"})
                             : run({"convert", name, "back.dat"});
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.err, "");
    EXPECT_EQ(read_file(file("back.dat")), original);
  }
}

TEST_F(FormatsCli, InfoAndGenerateTakeEveryFormat) {
  ASSERT_EQ(run({"generate", "square", "length=100", "-o", "sq.wav"}).status, 0);
  const ToolRun info = run({"info", "sq.wav"});
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_EQ(info.out, "format: wav\nsampling: 9999000\namplitude: 15\nsamples: 100\nmin: -2047\nmax: 2047\n");
  // Standard input in the format --format names.
  const ToolRun piped = run({"info", "-", "--format", "csv"}, "0,1.5\n0.001,-1.5\n");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, "format: csv\nsampling: 1000\namplitude: 15\nsamples: 2\nmin: -205\nmax: 205\n");
}

TEST_F(FormatsCli, ColumnChannelAndScaleOptions) {
  write_file(file("scope.csv"), "Model,X\nTime;CH1;CH2\n0;0,5;-1\n0,001;1;-2\n");
  const ToolRun second = run({"info", "scope.csv", "--column", "3", "--amplitude-range", "2"});
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.out, "format: csv\nsampling: 1000\namplitude: 2\nsamples: 2\nmin: -2047\nmax: -1024\n");
  EXPECT_EQ(run({"info", "scope.csv", "--column", "0"}).status, 2);
  EXPECT_EQ(run({"info", "scope.csv", "--channel", "two"}).status, 2);
  ASSERT_EQ(run({"generate", "dc", "length=10", "-o", "dc.wav"}).status, 0);
  const ToolRun channel = run({"info", "dc.wav", "--channel", "2"});
  EXPECT_EQ(channel.status, 1);
  expect_one_error_line(channel, "dc.wav: a WAV file of 1 channel(s) has no channel 2");
}

TEST_F(FormatsCli, ClampedAndDroppedValuesAreWarnedAbout) {
  std::string values = "20\n-20\n";
  for (int i = 0; i < 131072; ++i) values += "1\n";
  write_file(file("big.csv"), values);
  const ToolRun r = run({"convert", "big.csv", "big.dat"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "zrt770: big.csv: 2 sample(s) outside the amplitude range were clamped\n"
            "zrt770: big.csv: only the first 131072 values were kept; 2 value(s) were dropped\n");
}

TEST_F(FormatsCli, RefusedFilesAreOneErrorLineAndWriteNothing) {
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty.csv", "", "no numbers"},
      {"words.csv", "time,voltage\n", "no numbers"},
      {"uneven.csv", "0,1\n1,1\n3,1\n", "the time steps vary by more than 1 %"},
      {"bad.npy", "\x93NUMPY\x01", "not a NumPy array file"},
      {"bad.wav", "RIFF....WAVEfmt ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(file(c.name), c.bytes);
    const ToolRun r = run({"convert", c.name, "out.dat"});
    EXPECT_EQ(r.status, 1);
    expect_one_error_line(r, std::string(c.name) + ": " + c.reason);
    EXPECT_FALSE(fs::exists(file("out.dat")));
  }
}

}  // namespace
}  // namespace zrt::test
