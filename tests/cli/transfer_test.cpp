// Runs the real `zrt770 send` against `zrt770 instrument --pty`.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "document/app_state.h"
#include "formats/file_format.h"
#include "files/atomic_file.h"
#include "files/native_file.h"
#include "files/text_file.h"
#include "formats/waveform_files.h"
#include "serial_port.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Child {
  pid_t pid = -1;
  FILE* out = nullptr;
};

// Starts ZRT770_BIN with `args` (a shell word list), its stdout readable.
Child start(const std::string& args) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipe_fds[1], STDOUT_FILENO);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    const std::string command = std::string("exec '") + ZRT770_BIN + "' " + args;
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  return {pid, ::fdopen(pipe_fds[0], "r")};
}

std::string read_line(FILE* f) {
  char buf[512];
  if (std::fgets(buf, sizeof buf, f) == nullptr) return {};
  std::string line(buf);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

int finish(Child& child) {
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SendToSimulator : public ::testing::Test {
 protected:
  std::string write_input(const std::string& name, int length) {
    auto state = std::make_unique<zrt::AppState>();
    state->doc.sampling_frequency = 62500;
    state->doc.amplitude_range = 2.5f;
    state->doc.last_index = length - 1;
    for (int i = 0; i < length; ++i)
      state->doc.samples[static_cast<std::size_t>(i)] = zrt::clamp_code((i * 37) % 4095 - 2047);
    const std::string path = (dir / name).string();
    const bool ok = (zrt::format_from_name(path) == zrt::FileFormat::Text) ? zrt::write_text_file(path, state->doc)
                                                  : zrt::write_native_file(path, state->doc);
    EXPECT_TRUE(ok);
    return path;
  }

  struct Run {
    int send_status;
    std::string send_out;
    int instrument_status;
    std::string summary;
    std::string send_err;  // what send wrote to standard error
    std::string device;
  };
  Run exchange(const std::string& instrument_args, const std::string& send_args) {
    Child instrument = start("instrument --pty " + instrument_args);
    const std::string device = read_line(instrument.out);
    EXPECT_EQ(device.rfind("/dev/", 0), 0u) << device;
    const fs::path err = dir / "send.err";
    Child send = start("send " + send_args + " --port " + device + " 2>'" + err.string() + "'");
    Run run{};
    run.device = device;
    run.send_out = read_line(send.out);
    run.send_status = finish(send);
    std::ifstream err_in(err);
    run.send_err.assign(std::istreambuf_iterator<char>(err_in), std::istreambuf_iterator<char>());
    run.summary = read_line(instrument.out);
    run.instrument_status = finish(instrument);
    std::fclose(send.out);
    std::fclose(instrument.out);
    return run;
  }

  zrt::test::TempFolder folder;
  const fs::path& dir = folder.path();
};

TEST_F(SendToSimulator, ReceivedWaveformEqualsTheSentOne) {
  for (const char* name : {"in.dat", "in.txt"}) {
    SCOPED_TRACE(name);
    const std::string in = write_input(name, 3000);
    const std::string out = (dir / "out.dat").string();
    const Run run = exchange("--save " + out, in);
    EXPECT_EQ(run.send_out, "    End Transmit [OK ]   ");
    EXPECT_EQ(run.send_status, 0);
    EXPECT_EQ(run.send_err, "");
    EXPECT_EQ(run.instrument_status, 0);
    EXPECT_NE(run.summary.find("valid=1"), std::string::npos) << run.summary;
    zrt::Document sent{}, received{};
    if (zrt::format_from_name(in) == zrt::FileFormat::Text) {
      ASSERT_TRUE(zrt::read_text_file(in, sent));
    } else {
      ASSERT_TRUE(zrt::read_native_file(in, sent));
    }
    ASSERT_TRUE(zrt::read_native_file(out, received));
    EXPECT_EQ(received.last_index, 2999);
    EXPECT_EQ(received.sampling_frequency, 62500);
    EXPECT_FLOAT_EQ(received.amplitude_range, 2.5f);
    EXPECT_TRUE(std::equal(sent.samples.begin(), sent.samples.begin() + 3000, received.samples.begin()));
  }
}

TEST_F(SendToSimulator, FailedAnswersExitOne) {
  const std::string in = write_input("in.dat", 20);
  struct Case {
    const char* instrument;
    const char* message;
  } cases[] = {
      {"--reply ERR", "    End Transmit [ERR]   "},
      {"--silent", "Error Communication"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.instrument);
    const Run run = exchange(c.instrument, in + " --length 8");
    EXPECT_EQ(run.send_out, c.message);
    EXPECT_EQ(run.send_status, 1);
    // One error line naming the port.
    EXPECT_EQ(run.send_err.rfind("zrt770: " + run.device + ": ", 0), 0u) << run.send_err;
    EXPECT_EQ(run.send_err.find('\n'), run.send_err.size() - 1) << run.send_err;
    EXPECT_EQ(run.instrument_status, 0);
  }
}

// A far end that answers both handshakes and then misbehaves as `script`
// says: "garbage" answers XYZ instead of OK, "deaf" stops reading, "flood"
// sends Y without end from then on. Runs until the sender hangs up (bounded).
void serve_scripted(int master, const std::string& script, int words) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  auto say = [master](const char* text) { (void)!::write(master, text, std::strlen(text)); };
  bool started = false;
  int semicolons = 0;
  long stream_left = -1;  // bytes of the sample words and CR LF still to come
  while (std::chrono::steady_clock::now() < deadline) {
    const bool deaf = script == "deaf" && semicolons == 3;
    pollfd p{master, static_cast<short>(deaf ? 0 : POLLIN), 0};
    if (::poll(&p, 1, 20) < 0) return;
    if ((p.revents & POLLIN) != 0) {
      char c = 0;
      if (::read(master, &c, 1) != 1) return;
      if (!started) {
        started = c == 'C';
        if (started) say("Y\r\n");
      } else if (semicolons < 3) {
        if (c == ';' && ++semicolons == 3) {
          say("Y\r\n");
          stream_left = 2L * words + 2;
        }
      } else if (--stream_left == 0 && script == "garbage") {
        say("XYZ\r\n");
      }
    } else if ((p.revents & POLLHUP) != 0 && started) {
      return;  // the sender closed the line
    }
    // From the second handshake on, so that Y is waiting at every read.
    if (script == "flood" && stream_left >= 0) say("Y");
  }
}

TEST_F(SendToSimulator, FailuresNameTheStepAndWhatWasReceived) {
  const std::string in = write_input("in.dat", 3000);
  struct Case {
    std::string script;
    std::string length;
    std::string error;  // after "zrt770: DEVICE: "
  };
  const Case cases[] = {
      {"garbage", "8", "completion: no OK CR LF answered the sample words (received 'XYZ\\r\\n')"},
      {"deaf", "3000", "completion: no OK CR LF answered the sample words (received nothing)"},
      {"flood", "8",
       "completion: no OK CR LF answered the sample words (received 'YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY'... (128 "
       "bytes))"},
  };
  // All at once: each waits out the exchange's bounded waits.
  std::vector<std::thread> far_ends;
  std::vector<Child> senders;
  std::vector<std::string> devices;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const zrt::PtyPair pty = zrt::open_pty_pair();
    ASSERT_GE(pty.master, 0);
    devices.push_back(pty.slave_path);
    far_ends.emplace_back([pty, c = cases[i]] {
      serve_scripted(pty.master, c.script, std::stoi(c.length));
      ::close(pty.master);
    });
    senders.push_back(start("send " + in + " --length " + cases[i].length + " --port " + pty.slave_path + " 2>'" +
                            (dir / ("err" + std::to_string(i))).string() + "'"));
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].script);
    EXPECT_EQ(read_line(senders[i].out), "Error Communication");
    EXPECT_EQ(finish(senders[i]), 1);
    std::fclose(senders[i].out);
    std::ifstream err(dir / ("err" + std::to_string(i)));
    const std::string text{std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, "zrt770: " + devices[i] + ": " + cases[i].error + "\n");
  }
  for (auto& t : far_ends) t.join();
}

TEST_F(SendToSimulator, LimitedLengthWarnsAndForceSendsAZeroScale) {
  const std::string in = write_input("in.dat", 20);
  const Run limited = exchange("", in + " --length 5");
  EXPECT_EQ(limited.send_status, 0);
  EXPECT_EQ(limited.send_err, "zrt770: --length '5' limited to 8 (the Data Length is 8 ... 131072)\n");
  EXPECT_NE(limited.summary.find(" words=8 valid=1"), std::string::npos) << limited.summary;

  // No amplitude range: refused without --force (before the port is
  // touched), sent with it.
  const std::string zero = (dir / "zero.txt").string();
  std::ofstream(zero, std::ios::binary) << "SAMPLING  = 100.0 Hz,AMPLITUDE = ,\r\n 1.000 V 2.000 V";
  const Run forced = exchange("", zero + " --force");
  EXPECT_EQ(forced.send_status, 0);
  EXPECT_EQ(forced.send_out, "    End Transmit [OK ]   ");
  EXPECT_EQ(forced.send_err, "zrt770: " + zero + ": the amplitude range is 0 V\n");
  EXPECT_NE(forced.summary.find(" words=8 valid=1"), std::string::npos) << forced.summary;

  // Standard input in the format --format names.
  const std::string text = write_input("in.txt", 30);
  const Run piped = exchange("", "- --format text <" + text);
  EXPECT_EQ(piped.send_status, 0) << piped.send_err;
  EXPECT_NE(piped.summary.find(" words=30 valid=1"), std::string::npos) << piped.summary;
}

TEST_F(SendToSimulator, ComNamesInAnyCase) {
  const std::string in = write_input("in.dat", 20);
  Child instrument = start("instrument --pty");
  const std::string device = read_line(instrument.out);
  ::setenv("ZRT770_COM2", device.c_str(), 1);
  Child send = start("send " + in + " --port com2 2>/dev/null");
  EXPECT_EQ(read_line(send.out), "    End Transmit [OK ]   ");
  EXPECT_EQ(finish(send), 0);
  EXPECT_NE(read_line(instrument.out).find("valid=1"), std::string::npos);
  EXPECT_EQ(finish(instrument), 0);
  ::unsetenv("ZRT770_COM2");
  std::fclose(send.out);
  std::fclose(instrument.out);
}

TEST_F(SendToSimulator, UsageAndOpenErrors) {
  const std::string in = write_input("in.dat", 20);
  struct Case {
    std::string args;
    int status;
  } cases[] = {
      {"send " + in + " --port /dev/zrt770-missing", 1},
      {"send " + in + " --port /dev/null", 1},
      {"send " + in + " --port /dev/null --baud 1200", 2},
      {"send " + (dir / "missing.dat").string() + " --port /dev/null", 1},
      {"send " + in, 2},
      {"instrument", 2},
  };
  for (const Case& c : cases) {
    Child child = start(c.args + " 2>/dev/null");
    const std::string out = read_line(child.out);
    EXPECT_EQ(finish(child), c.status) << c.args;
    std::fclose(child.out);
    if (c.args.find("missing ") != std::string::npos || c.args.find("zrt770-missing") != std::string::npos) {
      EXPECT_EQ(out, "Error Open ComPort");
    }
  }
}

TEST_F(SendToSimulator, AnOscilloscopeCsvIsSentInOneStep) {
  // Semicolons, decimal commas and a time column of 10 us steps (100000 Hz).
  std::string csv = "Model;DSO\nTime;CH1\n";
  for (int i = 0; i < 500; ++i) {
    std::string volts = std::to_string((i % 50) * 0.25 - 6);
    std::replace(volts.begin(), volts.end(), '.', ',');
    csv += std::to_string(i) + "e-5;" + volts + "\n";
  }
  const std::string in = (dir / "scope.csv").string();
  std::ofstream(in, std::ios::binary) << csv;
  const std::string out = (dir / "got.npy").string();
  const Run run = exchange("--save " + out, in + " --amplitude-range 7.5");
  EXPECT_EQ(run.send_out, "    End Transmit [OK ]   ");
  EXPECT_EQ(run.send_status, 0) << run.send_err;
  EXPECT_NE(run.summary.find("valid=1"), std::string::npos) << run.summary;
  // What the instrument received, saved as NumPy, is the CSV's values at
  // the nearest codes of 7.5 V.
  auto sent = std::make_unique<zrt::AppState>();
  zrt::ReadOptions options;
  options.amplitude = "7.5";
  ASSERT_TRUE(zrt::read_document(*sent, zrt::FileFormat::Csv, csv, options).ok());
  EXPECT_EQ(sent->doc.sampling_frequency, 100000);
  auto received = std::make_unique<zrt::AppState>();
  ASSERT_TRUE(zrt::read_document(*received, zrt::FileFormat::Npy, zrt::read_whole_file(out).value(), options).ok());
  EXPECT_EQ(received->doc.length(), 500);
  EXPECT_TRUE(std::equal(sent->doc.samples.begin(), sent->doc.samples.begin() + 500, received->doc.samples.begin()));
}

}  // namespace
