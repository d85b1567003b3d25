// The tool's words for what the user typed: usage errors, warnings for
// values that were limited or read in part, standard input and output,
// JSON output, the causes in port errors. Run as the real program.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cli_test_support.h"

namespace {

using namespace zrt::test;

const std::string kData = ZRT_TEST_DATA;
const std::string kNativeThree = kData + "/native_three_samples.dat";
const std::string kTextThree = kData + "/text_three_samples.txt";

class Arguments : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    // A pseudo-terminal the tool may be pointed at: whatever it sends can be
    // read back from the master side.
    char name[256] = {};
    ASSERT_EQ(::openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    device_ = name;
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  void TearDown() override {
    ::close(master_);
    ::close(slave_);
    CliTest::TearDown();
  }

  bool bytes_were_sent() const {
    pollfd p{master_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
  }

  int master_ = -1;
  int slave_ = -1;
  std::string device_;
};

TEST_F(Arguments, UsageErrorsExitTwoWithOneLineAndChangeNothing) {
  write_file(file("out.dat"), "previous");
  const std::string out = file("out.dat");
  const std::string in = kNativeThree;
  struct Case {
    std::vector<std::string> args;
    std::string message;  // after "zrt770: "
    std::string command;  // of the help hint, empty for the tool's own
  };
  const Case cases[] = {
      {{}, "no command given", ""},
      {{"frobnicate"}, "unknown command 'frobnicate'", ""},
      {{"--frobnicate"}, "unknown option '--frobnicate'", ""},
      {{"info", in, "extra"}, "unexpected argument 'extra'", "info"},
      {{"convert", in, out, "--bogus"}, "unknown option '--bogus'", "convert"},
      {{"info"}, "missing FILE", "info"},
      {{"send", in}, "the option --port is required", "send"},
      {{"send", in, "--port", device_, "--length"}, "--length needs a value", "send"},
      {{"send", in, "--port", device_, "--length", "12x"}, "--length '12x' is not a whole number", "send"},
      {{"send", in, "--port", device_, "--length", "abc"}, "--length 'abc' is not a whole number", "send"},
      {{"send", in, "--port", device_, "--length", "1e3"}, "--length '1e3' is not a whole number", "send"},
      {{"send", in, "--port", device_, "--length", "-5"}, "--length '-5' is not a whole number", "send"},
      {{"send", in, "--port", device_, "--length", ""}, "--length '' is not a whole number", "send"},
      {{"send", in, "--port", device_, "--length", " 12"}, "--length ' 12' is not a whole number", "send"},
      {{"send", in, "--port", device_, "--length", "8", "--length", "9"}, "--length is given more than once", "send"},
      {{"send", in, "--port", device_, "--baud", "57k6"}, "--baud '57k6' is not a baud rate", "send"},
      {{"send", in, "--port", device_, "--baud", "1200"}, "--baud '1200' is not a baud rate", "send"},
      {{"instrument", "--pty", "--count", "0"}, "--count '0' must be at least 1", "instrument"},
      {{"instrument", "--pty", "--count", "2x"}, "--count '2x' is not a whole number", "instrument"},
      {{"instrument", "--pty", "--port", device_}, "--port and --pty cannot be given together", "instrument"},
      {{"instrument"}, "one of --port or --pty is required", "instrument"},
      {{"plot", in, "-o", file("p.png"), "--page-width", "4800.0"},
       "--page-width '4800.0' is not a whole number",
       "plot"},
      {{"plot", in, "-o", file("p.png"), "--page-width", "0"}, "--page-width '0' must be 1 ... 20000", "plot"},
      {{"convert", in, out, "--format", "text"}, "--format names the format of '-'", "convert"},
      {{"convert", "-", out, "--format", "tsv2"}, "--format 'tsv2' is not a format", "convert"},
  };
  for (const auto& c : cases) {
    const ToolRun r = run(c.args);
    const std::string shown = c.args.empty() ? "(none)" : c.args.back();
    EXPECT_EQ(r.status, 2) << shown;
    EXPECT_EQ(r.out, "") << shown;
    expect_one_error_line(r, c.message);
    const std::string hint =
        c.command.empty() ? "(see 'zrt770 --help')\n" : "(see 'zrt770 " + c.command + " --help')\n";
    EXPECT_TRUE(r.err.ends_with(hint)) << r.err;
  }
  EXPECT_EQ(read_file(out), "previous");
  EXPECT_FALSE(fs::exists(file("p.png")));
  EXPECT_FALSE(bytes_were_sent());
}

TEST_F(Arguments, ScaleTextsReadInPartOrLimitedAreReported) {
  struct Case {
    std::vector<std::string> options;
    std::string warnings;  // every line after "zrt770: "
    std::string header;    // the written file's header values
  };
  const Case cases[] = {
      {{"--sampling", "1MHz"},
       "--sampling '1MHz' read as 1 Hz, limited to 100 Hz (the sampling frequency is given in hertz as digits)\n",
       "SAMPLING  = 100.0 Hz,AMPLITUDE =  15.0 V,"},
      {{"--sampling", "1e6"},
       "--sampling '1e6' read as 1 Hz, limited to 100 Hz (the sampling frequency is given in hertz as digits)\n",
       "SAMPLING  = 100.0 Hz,AMPLITUDE =  15.0 V,"},
      {{"--sampling", "62500Hz"},
       "--sampling '62500Hz' read as 62500 Hz (the sampling frequency is given in hertz as digits)\n",
       "SAMPLING  = 62.50KHz,AMPLITUDE =  15.0 V,"},
      {{"--sampling", "12000000"},
       "--sampling '12000000' limited to 9999000 Hz (the sampling frequency is 100 ... 9999000 Hz)\n",
       "SAMPLING  = 9.999MHz,AMPLITUDE =  15.0 V,"},
      {{"--amplitude-range", "500mV"},
       "--amplitude-range '500mV' not read, the amplitude range stays 15 V (the amplitude range is given in volts "
       "as a decimal number of at most 5 characters)\n",
       "SAMPLING  = 9.999MHz,AMPLITUDE =  15.0 V,"},
      {{"--amplitude-range", "0.1"},
       "--amplitude-range '0.1' limited to 0.15 V (the amplitude range is 0.15 ... 15 V)\n",
       "SAMPLING  = 9.999MHz,AMPLITUDE =  150mV,"},
      {{"--amplitude-range", "1.2345"},
       "--amplitude-range '1.2345' read as 1.234 V (only the first 5 characters are read)\n",
       "SAMPLING  = 9.999MHz,AMPLITUDE =  1.23 V,"},
      // Read whole and within the limits: nothing to say.
      {{"--sampling", "62500", "--amplitude-range", "0.15"}, "", "SAMPLING  = 62.50KHz,AMPLITUDE =  150mV,"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"generate", "dc", "length=8", "-o", "w.txt"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolRun r = run(args);
    EXPECT_EQ(r.status, 0) << c.options[1];
    std::string expected;
    for (std::size_t at = 0; at < c.warnings.size();) {
      const std::size_t end = c.warnings.find('\n', at) + 1;
      expected += "zrt770: " + c.warnings.substr(at, end - at);
      at = end;
    }
    EXPECT_EQ(r.err, expected);
    EXPECT_EQ(read_file(file("w.txt")).rfind(c.header + "\r\n", 0), 0u) << read_file(file("w.txt")).substr(0, 45);
  }
}

TEST_F(Arguments, EmptyOrZeroWaveformsAreReported) {
  // Our own beginning and no V anywhere: no samples.
  write_file(file("notes.txt"), "SAMPLING  = \r\nhello, world\n");
  write_file(file("zero.txt"), "SAMPLING  = 100.0 Hz,AMPLITUDE = ,\r\n 1.000 V");
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> warnings;  // after "zrt770: PATH: "
  };
  const std::string notes = file("notes.txt");
  const std::string zero = file("zero.txt");
  const Case cases[] = {
      {{"info", notes},
       {"no samples read; is it a ZRT770 text data file? (CSV files need the .csv name)",
        "the sampling frequency is 0 Hz", "the amplitude range is 0 V"}},
      {{"convert", notes, file("n.dat")},
       {"no samples read; is it a ZRT770 text data file? (CSV files need the .csv name)",
        "the sampling frequency is 0 Hz", "the amplitude range is 0 V"}},
      {{"info", zero}, {"the amplitude range is 0 V"}},
  };
  for (const auto& c : cases) {
    const ToolRun r = run(c.args);
    EXPECT_EQ(r.status, 0) << c.args[0];
    std::string expected;
    for (const auto& w : c.warnings) expected += "zrt770: " + c.args[1] + ": " + w + "\n";
    EXPECT_EQ(r.err, expected) << c.args[0];
  }
  // Another program's .txt file is read as delimited values, and refused
  // when it holds none.
  write_file(file("other.txt"), "hello, world\n");
  const ToolRun other = run({"info", file("other.txt")});
  EXPECT_EQ(other.status, 1);
  EXPECT_EQ(other.err, "zrt770: " + file("other.txt") +
                           ": not a ZRT770 text data file (it does not begin with \"SAMPLING  = \"); read as delimited "
                           "values: no numbers\n");
  // send refuses such a waveform before it opens the port.
  const ToolRun refused = run({"send", zero, "--port", device_});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("zrt770: " + zero +
                             ": not sent: a sampling frequency or amplitude range of 0 "
                             "(--force sends it all the same)\n"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(refused.out, "");
  EXPECT_FALSE(bytes_were_sent());
}

TEST_F(Arguments, GenerateChoosesTheFormatByName) {
  ASSERT_EQ(run({"generate", "ramp", "length=100", "-o", "r.dat"}).status, 0);
  ASSERT_EQ(run({"convert", "r.dat", "converted.txt"}).status, 0);
  for (const char* name : {"r.txt", "R.TXT"}) {
    const ToolRun r = run({"generate", "ramp", "length=100", "-o", name});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(file(name)), read_file(file("converted.txt"))) << name;
  }
  EXPECT_EQ(run({"info", "r.txt"}).out, run({"info", "r.dat"}).out.replace(8, 6, "text"));
}

TEST_F(Arguments, DashIsStandardInputAndOutput) {
  const std::string native = read_file(kNativeThree);
  const std::string text = read_file(kTextThree);
  ASSERT_EQ(run({"convert", kNativeThree, "three.txt"}).status, 0);
  struct Case {
    std::vector<std::string> args;
    std::string stdin_text;
    std::string expected_out;
  };
  const Case cases[] = {
      {{"info", "-"}, native, "format: native\nsampling: 9999000\namplitude: 15\nsamples: 3\nmin: -2047\nmax: 2047\n"},
      {{"info", "-", "--format", "text"},
       text,
       "format: text\nsampling: 9999000\namplitude: 15\nsamples: 3\nmin: -1023\nmax: 2047\n"},
      {{"convert", kNativeThree, "-"}, "", native},
      {{"convert", kNativeThree, "-", "--format", "text"}, "", read_file(file("three.txt"))},
      {{"convert", "-", "-", "--format", "text"}, read_file(file("three.txt")), read_file(file("three.txt"))},
      {{"generate", "ramp", "length=100", "-o", "-"}, "", ""},
  };
  for (const auto& c : cases) {
    const ToolRun r = run(c.args, c.stdin_text);
    EXPECT_EQ(r.status, 0) << c.args[0] << r.err;
    EXPECT_EQ(r.err, "");
    if (!c.expected_out.empty()) {
      EXPECT_EQ(r.out, c.expected_out) << c.args[0];
    }
  }
  ASSERT_EQ(run({"generate", "ramp", "length=100", "-o", "r.dat"}).status, 0);
  EXPECT_EQ(run({"generate", "ramp", "length=100", "-o", "-"}).out, read_file(file("r.dat")));
  const ToolRun stored = run({"convert", "-", "copy.dat"}, native);
  EXPECT_EQ(stored.status, 0);
  EXPECT_EQ(read_file(file("copy.dat")), native);
  // Standard input that is not a native file: as for a named one.
  const ToolRun foreign = run({"info", "-"}, "hello");
  EXPECT_EQ(foreign.status, 1);
  expect_one_error_line(foreign, "standard input: not a ZRT770 waveform data file");
}

TEST_F(Arguments, JsonOutputHoldsTheSameKeys) {
  const ToolRun info = run({"info", kNativeThree, "--json"});
  EXPECT_EQ(info.status, 0);
  EXPECT_EQ(info.out,
            "{\"format\": \"native\", \"sampling\": 9999000, \"amplitude\": 15, \"samples\": 3, \"min\": -2047, "
            "\"max\": 2047}\n");
  const ToolRun ports = run({"ports", "--json"});
  EXPECT_EQ(ports.status, 0);
  EXPECT_EQ(ports.out.rfind("{\"ports\": [{\"name\": \"COM1\"", 0), 0u) << ports.out;
  // Checked by a JSON reader nobody here wrote, where there is one.
  if (std::system("python3 -c 'import json' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3 is not installed: the JSON texts are not checked by its reader";
  }
  for (const std::string& json : {info.out, ports.out}) {
    write_file(file("j.json"), json);
    const std::string check =
        "python3 -c 'import json,sys; json.load(open(sys.argv[1]))' " + zrt::test::quoted(file("j.json"));
    EXPECT_EQ(std::system(check.c_str()), 0) << json;
  }
}

TEST_F(Arguments, PortErrorsNameTheDeviceAndTheReason) {
  ::setenv("ZRT770_COM3", file("no-such-tty").c_str(), 1);
  ::setenv("ZRT770_COM4", dir_.string().c_str(), 1);
  struct Case {
    std::vector<std::string> args;
    std::string message;  // after "zrt770: "
  };
  const Case cases[] = {
      {{"send", kNativeThree, "--port", "com3"},
       "COM3 (" + file("no-such-tty") + "): cannot open: No such file or directory\n"},
      {{"send", kNativeThree, "--port", "Com4"}, "COM4 (" + dir_.string() + "): cannot open: Is a directory\n"},
      {{"instrument", "--port", "COM3"},
       "COM3 (" + file("no-such-tty") + "): cannot open: No such file or directory\n"},
      {{"send", kNativeThree, "--port", file("none")}, file("none") + ": cannot open: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    const ToolRun r = run(c.args);
    EXPECT_EQ(r.status, 1) << c.args[2];
    EXPECT_EQ(r.err, "zrt770: " + c.message);
  }
  const ToolRun listed = run({"ports"});
  EXPECT_NE(listed.out.find("COM3: " + file("no-such-tty") + " (from ZRT770_COM3), cannot be opened: No such file"),
            std::string::npos)
      << listed.out;
  ::unsetenv("ZRT770_COM3");
  ::unsetenv("ZRT770_COM4");
}

TEST_F(Arguments, RefusedPermissionIsExplained) {
  if (::geteuid() != 0) {
    ::fchmod(slave_, 0600);  // already unprivileged: a device of another mode is enough
  }
  if (::geteuid() == 0 && std::system("command -v setpriv >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "running as root without setpriv: no unprivileged user to run the tool as";
  }
  // As root the tool runs as the user 'nobody', who may not open a
  // pseudo-terminal owned by root with mode 0600.
  ASSERT_EQ(::fchmod(slave_, 0600), 0);
  const std::string as_user = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const std::string command = "cd " + zrt::test::quoted(dir_.string()) + " && " + as_user +
                              zrt::test::quoted(ZRT770_BIN) + " send " + zrt::test::quoted(kNativeThree) + " --port " +
                              zrt::test::quoted(device_) + " >" + zrt::test::quoted(file("stdout")) + " 2>" +
                              zrt::test::quoted(file("stderr"));
  const int raw = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
  const std::string err = read_file(file("stderr"));
  EXPECT_EQ(err.rfind("zrt770: " + device_ +
                          ": cannot open: Permission denied; add your user to the group that owns "
                          "the device",
                      0),
            0u)
      << err;
  EXPECT_TRUE(err.ends_with("and log in again\n")) << err;
  EXPECT_FALSE(bytes_were_sent());
}

}  // namespace

namespace {

using zrt::test::CliTest;
using zrt::test::ToolRun;
using StartUp = CliTest;

// The libraries the dynamic loader initialised, as LD_DEBUG=libs reports
// them on standard error: their file names.
std::vector<std::string> initialised_libraries(const std::string& debug) {
  std::vector<std::string> names;
  const std::string mark = "calling init: ";
  for (std::size_t at = debug.find(mark); at != std::string::npos; at = debug.find(mark, at + 1)) {
    const std::size_t start = at + mark.size();
    const std::string path = debug.substr(start, debug.find('\n', start) - start);
    names.push_back(path.substr(path.rfind('/') + 1));
  }
  return names;
}

// The C and C++ run time (and what a sanitizer's run time asks for).
bool is_run_time(const std::string& name) {
  for (const char* base : {"ld-linux", "libc.so", "libm.so", "libgcc_s.so", "libstdc++.so", "libpthread.so", "libdl.so",
                           "librt.so", "libresolv.so"}) {
    if (name.starts_with(base)) return true;
  }
  return false;
}

// Each heavy library is loaded by the commands that use it, through its
// module, and by no other: a command that needs none loads nothing but the
// run time.
TEST_F(StartUp, EachCommandLoadsOnlyTheLibrariesItUses) {
  struct Module {
    std::string file;
    std::string library;  // the heavy library it brings
  };
  const std::map<std::string, Module> modules = {
      {"plot", {"zrt770-plot.so", "libQt6Core"}},
      {"sndfile", {"zrt770-sndfile.so", "libsndfile"}},
      {"formula", {"zrt770-formula.so", "libmuparser"}},
      {"zip", {"zrt770-zip.so", "libzip"}},
      {"mat", {"zrt770-mat.so", "libmatio"}},
      {"fftw", {"zrt770-fftw.so", "libfftw3"}},
  };
  for (const char* suffix : {"txt", "csv", "wav", "npy", "mat", "npz"}) {
    ASSERT_EQ(run({"convert", kNativeThree, std::string("three.") + suffix}).status, 0) << suffix;
  }
  struct Case {
    std::vector<std::string> args;
    std::string module;  // empty: none
  };
  const Case cases[] = {
      {{"--version"}, ""},
      {{"info", kNativeThree}, ""},
      {{"ports"}, ""},
      {{"convert", kNativeThree, "a.txt"}, ""},
      {{"convert", "three.txt", "b.dat"}, ""},
      {{"convert", "three.csv", "c.dat"}, ""},
      {{"convert", "three.npy", "d.dat"}, ""},
      {{"generate", "sine", "-o", "e.dat"}, ""},
      {{"convert", "three.wav", "f.dat"}, "sndfile"},
      {{"convert", kNativeThree, "g.wav"}, "sndfile"},
      {{"convert", "three.mat", "h.dat"}, "mat"},
      {{"convert", "three.npz", "i.dat"}, "zip"},
      {{"convert", kNativeThree, "j.npz"}, "zip"},
      {{"generate", "formula", "sin(2*pi*x)", "-o", "k.dat"}, "formula"},
      {{"plot", kNativeThree, "-o", "p.png"}, "plot"},
      {{"measure", kNativeThree}, "fftw"},
      {{"spectrum", kNativeThree, "-o", "s.csv"}, "fftw"},
  };
  prefix_ = "LD_DEBUG=libs ";
  std::vector<ToolRun> runs;
  for (const auto& c : cases) runs.push_back(run(c.args));
  prefix_.clear();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    std::string what;
    for (const auto& a : c.args) what += a + " ";
    EXPECT_EQ(runs[i].status, 0) << what;
    const std::vector<std::string> loaded = initialised_libraries(runs[i].err);
    auto loads = [&](const std::string& prefix) {
      return std::any_of(loaded.begin(), loaded.end(), [&](const std::string& n) { return n.starts_with(prefix); });
    };
    ASSERT_TRUE(loads("libc.so")) << what << runs[i].err.substr(0, 2000);
    for (const auto& [name, module] : modules) {
      EXPECT_EQ(loads(module.file), name == c.module) << what << module.file;
      EXPECT_EQ(loads(module.library), name == c.module) << what << module.library;
    }
    if (c.module.empty()) {
      for (const std::string& name : loaded) EXPECT_TRUE(is_run_time(name)) << what << "loads " << name;
    }
  }
}

// A module that is there but cannot be loaded (here an empty file beside a
// copy of the program) fails the command with one line naming it, also
// where the function that needs it has no error of its own (the spectrum).
TEST_F(StartUp, AModuleThatCannotBeLoadedIsOneErrorLine) {
  const std::filesystem::path bin = file("bin");
  std::filesystem::create_directories(bin);
  std::filesystem::copy_file(ZRT770_BIN, bin / "zrt770");
  for (const char* name : {"zrt770-fftw.so", "zrt770-sndfile.so", "zrt770-formula.so"}) write_file(bin / name, "");
  struct Case {
    std::vector<std::string> args;
    std::string module;
    int status;  // a formula that cannot be evaluated is the formula's error
  };
  const Case cases[] = {
      {{"spectrum", kNativeThree, "-o", "s.csv"}, "FFT module", 1},
      {{"convert", kNativeThree, "w.wav"}, "sound file module", 1},
      {{"generate", "formula", "sin(2*pi*x)", "-o", "f.dat"}, "formula module", 2},
  };
  for (const Case& c : cases) {
    std::string command = "cd " + quoted(folder_.path().string()) + " && " + quoted((bin / "zrt770").string());
    for (const auto& a : c.args) command += " " + quoted(a);
    command += " 2>" + quoted(file("stderr"));
    const int raw = std::system(command.c_str());
    const std::string err = read_file(file("stderr"));
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, c.status) << err;
    EXPECT_NE(err.find("cannot load the " + c.module + ": " + (bin / "").string()), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  EXPECT_FALSE(std::filesystem::exists(file("s.csv")));
  EXPECT_FALSE(std::filesystem::exists(file("w.wav")));
  EXPECT_FALSE(std::filesystem::exists(file("f.dat")));
}

TEST_F(StartUp, PlotToStandardOutput) {
  ASSERT_EQ(run({"plot", kNativeThree, "-o", "p.png", "--page-width", "600"}).status, 0);
  const ToolRun piped = run({"plot", kNativeThree, "-o", "-", "--format", "png", "--page-width", "600"});
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, zrt::test::read_file(file("p.png")));
  const ToolRun unnamed = run({"plot", kNativeThree, "-o", "-"});
  EXPECT_EQ(unnamed.status, 2);
  EXPECT_EQ(unnamed.err, "zrt770: -o - needs --format pdf or --format png (see 'zrt770 plot --help')\n");
}

}  // namespace
