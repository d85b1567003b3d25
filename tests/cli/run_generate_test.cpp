// `zrt770 run` and `zrt770 generate`, run as the real program.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli_test_support.h"

#include "synthesis/generators.h"

namespace {

using namespace zrt::test;
using RunGenerate = CliTest;

const std::string kData = ZRT_TEST_DATA;

TEST_F(RunGenerate, RunsTheFixtureScriptFromAFileAndFromStandardInput) {
  const std::string script = kData + "/script_every_command.zrt";
  const ToolRun from_file = run({"run", script});
  ASSERT_EQ(from_file.status, 0) << from_file.err;
  EXPECT_TRUE(from_file.err.empty()) << from_file.err;
  const std::string dumped = read_file(file("every.codes"));

  const ToolRun from_stdin = run({"run", "-"}, read_file(script));
  ASSERT_EQ(from_stdin.status, 0) << from_stdin.err;
  EXPECT_EQ(from_stdin.out, from_file.out);
  EXPECT_EQ(read_file(file("every.codes")), dumped);  // same state, same bytes: noise included

  // Cut 10 of 300, Paste them at one sample, Delete one: 299 samples; the
  // text file read back by import, then closed.
  EXPECT_EQ(from_file.out,
            "open=0 start=0 end=0 top=0 bottom=0 down=0 fresh=0 pending=0 clipboard=0 standard=10000 undo=0\n"
            "open=1 name=every.txt saved=1 last=298 sampling=100000 amplitude=5 start=1 end=1 top=2047 "
            "bottom=-2047 down=0 fresh=0 pending=0 clipboard=10 standard=60 undo=1\n"
            "open=0 start=1 end=1 top=2047 bottom=-2047 down=0 fresh=0 pending=0 clipboard=10 standard=60 undo=1\n");
  EXPECT_EQ(std::count(dumped.begin(), dumped.end(), '\n'), 299);
  EXPECT_EQ(read_file(file("every.dat")).rfind("ZRT770 ARBITRARY : SAMPLING  = 100.0KHz,", 0), 0u);
  EXPECT_EQ(read_file(file("every.txt")).rfind("SAMPLING  = 100.0KHz,AMPLITUDE =  5.00 V,\r\n", 0), 0u);
}

TEST_F(RunGenerate, ExitStatusesAndErrorLines) {
  struct Case {
    const char* script;
    int status;
    const char* error_start;  // after "zrt770: "; empty: no error output
  };
  const Case cases[] = {
      {"new\nstatus\n", 0, ""},
      {"new\n\n# comment\nfrobnicate\nstatus\n", 2, "-:4: "},
      {"new\nselect 0 131072\n", 2, "-:2: "},
      {"new\nsave-as no/such/folder/x.dat\n", 1, "-:2: "},
      {"open missing.dat\n", 1, "-:1: "},
  };
  for (const auto& c : cases) {
    const ToolRun r = run({"run", "-"}, c.script);
    EXPECT_EQ(r.status, c.status) << c.script;
    if (*c.error_start == '\0') {
      EXPECT_TRUE(r.err.empty()) << r.err;
    } else {
      expect_one_error_line(r, c.error_start);
    }
  }
  const ToolRun missing = run({"run", file("absent.zrt")});
  EXPECT_EQ(missing.status, 1);
  expect_one_error_line(missing, file("absent.zrt"));
  const ToolRun folder = run({"run", dir_.string()});  // opens as a stream, reads nothing
  EXPECT_EQ(folder.status, 1);
  expect_one_error_line(folder, dir_.string());
  // status lines that cannot be written are a failure, not a success.
  if (fs::exists("/dev/full")) {
    write_file(file("status.zrt"), "status\n");
    const std::string command =
        quoted(ZRT770_BIN) + " run " + quoted(file("status.zrt")) + " >/dev/full 2>" + quoted(file("stderr"));
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    expect_one_error_line({1, "", read_file(file("stderr"))}, "standard output");
  }
  const ToolRun no_argument = run({"run"});
  EXPECT_EQ(no_argument.status, 2);
  expect_one_error_line(no_argument, "");
}

TEST_F(RunGenerate, ScriptsThatDidNothingSaySo) {
  struct Case {
    const char* script;
    const char* warnings;  // every line after "zrt770: -:"
  };
  const Case cases[] = {
      {"new\ninsert sine length=100\nsave-as z.dat\n", "2: insert is still waiting for a select\n"},
      {"copy\nselect 0 5\nscale 100 1\nnew\nclipping\nstatus\nsmooth\n",
       "1: copy skipped: no document is open\n2: select skipped: no document is open\n"
       "7: smooth is still waiting for a select\n"},
      {"new\nclose\nundo\nsave-as x.dat\nselect-all\n",
       "3: undo skipped: no document is open\n4: save-as skipped: no document is open\n"
       "5: select-all skipped: no document is open\n"},
      // Done: nothing to say.
      {"new\ninsert sine length=100\nselect-all\nclipping\nselect 0 9\nsave-as z.dat\n", ""},
  };
  for (const auto& c : cases) {
    const ToolRun r = run({"run", "-"}, c.script);
    EXPECT_EQ(r.status, 0) << c.script;
    std::string expected;
    for (std::string_view rest = c.warnings; !rest.empty();) {
      const std::size_t end = rest.find('\n') + 1;
      expected += "zrt770: -:" + std::string(rest.substr(0, end));
      rest.remove_prefix(end);
    }
    EXPECT_EQ(r.err, expected) << c.script;
  }
}

TEST_F(RunGenerate, GenerateEqualsItsScript) {
  const ToolRun generated =
      run({"generate", "triangle", "length=500", "cycles=3", "ampl=5 V", "--sampling", "50000", "-o", "gen.dat"});
  ASSERT_EQ(generated.status, 0) << generated.err;
  EXPECT_TRUE(generated.out.empty());
  const ToolRun scripted = run({"run", "-"},
                               "scale 50000 15.0\nnew\ninsert triangle length=500 cycles=3 \"ampl=5 V\"\n"
                               "select-all\nsave-as script.dat\n");
  ASSERT_EQ(scripted.status, 0) << scripted.err;
  const std::string bytes = read_file(file("gen.dat"));
  EXPECT_EQ(bytes, read_file(file("script.dat")));
  // 19 + 2 fields of 24 bytes ... then 500 fields of four characters.
  EXPECT_EQ(bytes.rfind("ZRT770 ARBITRARY : SAMPLING  = 50.00KHz,AMPLITUDE =  15.0 V,", 0), 0u) << bytes.substr(0, 80);

  // The amplitude range alone: the sampling frequency keeps its start-up text.
  ASSERT_EQ(run({"generate", "dc", "length=8", "--amplitude-range", "1.5", "-o", "dc.dat"}).status, 0);
  EXPECT_EQ(read_file(file("dc.dat")).rfind("ZRT770 ARBITRARY : SAMPLING  = 9.999MHz,AMPLITUDE =  1.50 V,", 0), 0u);

  // Noise starts at the start-up state each time.
  ASSERT_EQ(run({"generate", "noise", "length=64", "-o", "n1.dat"}).status, 0);
  ASSERT_EQ(run({"generate", "noise", "length=64", "-o", "n2.dat"}).status, 0);
  EXPECT_EQ(read_file(file("n1.dat")), read_file(file("n2.dat")));
}

TEST_F(RunGenerate, GenerateSineIsTheFullScaleStartUpSine) {
  const ToolRun r = run({"generate", "sine", "-o", "s.dat"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.err.empty()) << r.err;
  const std::string bytes = read_file(file("s.dat"));
  const std::string header = "ZRT770 ARBITRARY : SAMPLING  = 9.999MHz,AMPLITUDE =  15.0 V,";
  ASSERT_EQ(bytes.size(), header.size() + 4 * 10000);
  EXPECT_EQ(bytes.substr(0, header.size()), header);
  // The start-up dialog: one cycle, amplitude 15.0 of 15 V, offset and phase 0.
  std::vector<zrt::SampleCode> expected(10000);
  std::uint32_t noise = 1;
  zrt::generate_shape(zrt::Sine, expected, zrt::GeneratorArgs{}, noise);
  for (const std::size_t i : {0u, 1u, 1250u, 2500u, 5000u, 7500u, 9999u}) {
    EXPECT_EQ(std::stoi(bytes.substr(header.size() + 4 * i, 4)) - 2047, expected[i]) << i;
  }
  EXPECT_EQ(bytes.substr(header.size() + 4 * 2500, 4), "4094");  // +full scale at a quarter cycle
  EXPECT_EQ(bytes.substr(header.size() + 4 * 7500, 4), "   0");  // -full scale at three quarters
}

TEST_F(RunGenerate, GenerateErrors) {
  write_file(file("old.dat"), "previous");
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {{"generate", "circle", "-o", "x.dat"}, 2},
      {{"generate", "sine", "speed=3", "-o", "x.dat"}, 2},
      {{"generate", "sine"}, 2},
      {{"generate", "sine", "-o", "no/such/folder/x.dat"}, 1},
  };
  for (const auto& c : cases) {
    const ToolRun r = run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[1];
    expect_one_error_line(r, "");
  }
  EXPECT_FALSE(fs::exists(file("x.dat")));
  EXPECT_EQ(read_file(file("old.dat")), "previous");
}

}  // namespace
