// `zrt770 info` and `zrt770 convert`, run as the real program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string quoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

class InfoConvert : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device device;
    dir_ = fs::temp_directory_path() / ("zrt_cli_info_test_" + std::to_string(device()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path file(const std::string& name) const { return dir_ / name; }

  ToolRun run(const std::vector<std::string>& args) const {
    std::string command = quoted(ZRT770_BIN);
    for (const auto& a : args) command += " " + quoted(a);
    command += " >" + quoted(file("stdout").string()) + " 2>" + quoted(file("stderr").string());
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(file("stdout")), read_file(file("stderr"))};
  }

  // One error line, naming `path` when given.
  static void expect_one_error_line(const ToolRun& r, const std::string& path) {
    EXPECT_EQ(r.err.rfind("zrt770: ", 0), 0u) << r.err;
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    if (!path.empty()) {
      EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
    }
  }

  fs::path dir_;
};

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
  };
  const Case cases[] = {
      {kNativeThree, "format: native\nsampling: 9999000\namplitude: 15\nsamples: 3\nmin: -2047\nmax: 2047\n"},
      {kTextThree, "format: text\nsampling: 9999000\namplitude: 15\nsamples: 3\nmin: -1023\nmax: 2047\n"},
      {file("empty.DAT").string(), "format: native\nsampling: 62500\namplitude: 0.15\nsamples: 0\n"},
      // No amplitude range: the value reads as code 0.
      {file("odd.TxT").string(), "format: text\nsampling: 100\namplitude: 0\nsamples: 1\nmin: 0\nmax: 0\n"},
      {file("huge.dat").string(),
       "format: native\nsampling: 2147483647\namplitude: -3.4028235e+38\nsamples: 131072\nmin: -2000\nmax: 2047\n"},
  };
  for (const auto& c : cases) {
    const ToolRun r = run({"info", c.path});
    EXPECT_EQ(r.status, 0) << c.path << r.err;
    EXPECT_EQ(r.out, c.expected) << c.path;
    EXPECT_EQ(r.err, "") << c.path;
  }
}

TEST_F(InfoConvert, ConvertWritesTheOtherFormatExactly) {
  struct Case {
    std::string in;
    std::string out_name;
    std::string expected;
  };
  const Case cases[] = {
      {kNativeThree, "wave.txt",
       "SAMPLING  = 9.999MHz,AMPLITUDE =  15.0 V,\r\n-15.00 V 0.000mV 15.00 V"},
      // Import truncates -7.503 V to code -1023 (field 1024).
      {kTextThree, "wave.dat", "ZRT770 ARBITRARY : SAMPLING  = 9.999MHz,AMPLITUDE =  15.0 V,409420471024"},
      {kNativeThree, "copy.dat", read_file(kNativeThree)},
  };
  for (const auto& c : cases) {
    const ToolRun r = run({"convert", c.in, file(c.out_name).string()});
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
      {{"info", file("foreign.dat").string()}, file("foreign.dat").string()},
      {{"info", file("missing.dat").string()}, file("missing.dat").string()},
      {{"info", file("missing.txt").string()}, file("missing.txt").string()},
      {{"convert", file("foreign.dat").string(), file("out.dat").string()}, file("foreign.dat").string()},
      {{"convert", file("missing.txt").string(), file("out.dat").string()}, file("missing.txt").string()},
      {{"convert", kNativeThree, file("folder.dat").string()}, file("folder.dat").string()},
      {{"convert", kNativeThree, file("no_folder/out.txt").string()}, file("no_folder/out.txt").string()},
  };
  for (const auto& c : cases) {
    const ToolRun r = run(c.args);
    EXPECT_EQ(r.status, 1) << c.named;
    EXPECT_EQ(r.out, "") << c.named;
    expect_one_error_line(r, c.named);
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
