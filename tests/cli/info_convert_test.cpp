// `zrt770 info` and `zrt770 convert`, run as the real program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_test_support.h"

namespace {

using namespace zrt::test;
using InfoConvert = CliTest;

const std::string kData = ZRT_TEST_DATA;
const std::string kNativeThree = kData + "/native_three_samples.dat";
const std::string kTextThree = kData + "/text_three_samples.txt";

TEST_F(InfoConvert, InfoPrintsTheHeaderAndCodeRange) {
  write_file(file("empty.DAT"), "ZRT770 ARBITRARY : SAMPLING  = 62.50KHz,AMPLITUDE =  150mV,");
  write_file(file("odd.TxT"), "SAMPLING  = 100.0 Hz,AMPLITUDE = ,\r\n 1.000 V");
  // Far more fields than the buffer holds, behind absurd header values.
  std::string huge = "ZRT770 ARBITRARY : SAMPLING  = 1e99Hz,AMPLITUDE = -1e99V,";
  for (int i = 0; i < 200000; ++i) huge += i % 2 == 0 ? "  47" : "4094";
  write_file(file("huge.dat"), huge);
  struct Case {
    std::string path;
    std::string expected;
    std::string warning;  // after "zrt770: PATH: "
  };
  const Case cases[] = {
      {kNativeThree, "format: native\nsampling: 9999000\namplitude: 15\nsamples: 3\nmin: -2047\nmax: 2047\n", ""},
      {kTextThree, "format: text\nsampling: 9999000\namplitude: 15\nsamples: 3\nmin: -1023\nmax: 2047\n", ""},
      {file("empty.DAT"), "format: native\nsampling: 62500\namplitude: 0.15\nsamples: 0\n", "no samples read\n"},
      // No amplitude range: the value reads as code 0.
      {file("odd.TxT"), "format: text\nsampling: 100\namplitude: 0\nsamples: 1\nmin: 0\nmax: 0\n",
       "the amplitude range is 0 V\n"},
      {file("huge.dat"),
       "format: native\nsampling: 2147483647\namplitude: -3.4028235e+38\nsamples: 131072\nmin: -2000\nmax: 2047\n", ""},
  };
  for (const auto& c : cases) {
    const ToolRun r = run({"info", c.path});
    EXPECT_EQ(r.status, 0) << c.path << r.err;
    EXPECT_EQ(r.out, c.expected) << c.path;
    EXPECT_EQ(r.err, c.warning.empty() ? "" : "zrt770: " + c.path + ": " + c.warning) << c.path;
  }
}

TEST_F(InfoConvert, AnotherProgramsTxtFileIsSaidToBeReadAsCsv) {
  write_file(file("scope.txt"), "# zrt770 sampling=1000 amplitude=2\n0.5\n-1\n");
  const std::string warning = "zrt770: " + file("scope.txt") +
                              ": not a ZRT770 text data file (it does not begin with \"SAMPLING  = \"); read as "
                              "delimited values\n";
  const ToolRun plain = run({"info", file("scope.txt")});
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out, "format: csv\nsampling: 1000\namplitude: 2\nsamples: 2\nmin: -1024\nmax: 512\n");
  EXPECT_EQ(plain.err, warning);
  const ToolRun json = run({"info", file("scope.txt"), "--json"});
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out,
            "{\"format\": \"csv\", \"sampling\": 1000, \"amplitude\": 2, \"samples\": 2, \"min\": -1024, "
            "\"max\": 512}\n");
}

TEST_F(InfoConvert, ConvertWritesTheOtherFormatExactly) {
  struct Case {
    std::string in;
    std::string out_name;
    std::string expected;
  };
  const Case cases[] = {
      {kNativeThree, "wave.txt", "SAMPLING  = 9.999MHz,AMPLITUDE =  15.0 V,\r\n-15.00 V 0.000mV 15.00 V"},
      // Import truncates -7.503 V to code -1023 (field 1024).
      {kTextThree, "wave.dat", "ZRT770 ARBITRARY : SAMPLING  = 9.999MHz,AMPLITUDE =  15.0 V,409420471024"},
      {kNativeThree, "copy.dat", read_file(kNativeThree)},
  };
  for (const auto& c : cases) {
    const ToolRun r = run({"convert", c.in, file(c.out_name)});
    EXPECT_EQ(r.status, 0) << c.in << r.err;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(read_file(file(c.out_name)), c.expected) << c.out_name;
  }
}

TEST_F(InfoConvert, FailuresExitOneAndLeaveOutAlone) {
  write_file(file("foreign.dat"), "NOT A WAVEFORM FILE AT ALL");
  write_file(file("out.dat"), "previous");
  fs::create_directory(file("folder.dat"));
  struct Case {
    std::vector<std::string> args;
    std::string named;
  };
  const Case cases[] = {
      {{"info", file("foreign.dat")}, file("foreign.dat")},
      {{"info", file("missing.dat")}, file("missing.dat")},
      {{"info", file("missing.txt")}, file("missing.txt")},
      // An endless input is read only as far as a waveform file can reach.
      {{"info", "/dev/zero"}, "/dev/zero"},
      {{"convert", file("foreign.dat"), file("out.dat")}, file("foreign.dat")},
      {{"convert", file("missing.txt"), file("out.dat")}, file("missing.txt")},
      {{"convert", kNativeThree, file("folder.dat")}, file("folder.dat")},
      {{"convert", kNativeThree, file("no_folder/out.txt")}, file("no_folder/out.txt")},
  };
  for (const auto& c : cases) {
    const ToolRun r = run(c.args);
    EXPECT_EQ(r.status, 1) << c.named;
    EXPECT_EQ(r.out, "") << c.named;
    expect_one_error_line(r, "", c.named);
  }
  EXPECT_EQ(read_file(file("out.dat")), "previous");
  EXPECT_FALSE(fs::exists(file("missing.dat")));
  EXPECT_FALSE(fs::exists(file("no_folder")));
}

TEST_F(InfoConvert, UsageErrorsExitTwo) {
  const std::vector<std::string> cases[] = {
      {"info"}, {"info", kNativeThree, "extra"}, {"convert", kNativeThree}, {"info", "--bogus", kNativeThree}};
  for (const auto& args : cases) {
    const ToolRun r = run(args);
    EXPECT_EQ(r.status, 2) << args.size();
    EXPECT_EQ(r.out, "");
    expect_one_error_line(r, "");
  }
}

}  // namespace
