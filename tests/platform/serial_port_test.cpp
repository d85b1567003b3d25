#include "serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "instrument_server.h"
#include "transfer/exchange.h"

namespace zrt {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Reads what is waiting on the master within `ms`.
std::vector<std::uint8_t> read_master(int master, std::size_t want, int ms) {
  std::vector<std::uint8_t> got;
  const auto until = SteadyClock::now() + std::chrono::milliseconds(ms);
  while (got.size() < want && SteadyClock::now() < until) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    std::uint8_t buf[4096];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n > 0) got.insert(got.end(), buf, buf + n);
  }
  return got;
}

struct PtyFixture : ::testing::Test {
  void SetUp() override {
    pty = open_pty_pair();
    ASSERT_GE(pty.master, 0);
  }
  void TearDown() override {
    if (pty.master >= 0) ::close(pty.master);
  }
  PtyPair pty;
};

TEST_F(PtyFixture, RawLinkCarriesEveryByteValueBothWays) {
  TermiosSerialLink link;
  ASSERT_TRUE(link.open(pty.slave_path));
  // A pseudo-terminal has no modem lines; the settings still succeed.
  ASSERT_TRUE(link.set_line_settings(57600));
  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  ASSERT_TRUE(link.write(all));
  EXPECT_EQ(read_master(pty.master, 256, 2000), all);

  std::uint8_t byte = 0;
  EXPECT_EQ(link.read_byte(byte), ReadResult::Nothing);
  ASSERT_EQ(::write(pty.master, all.data(), all.size()), 256);
  std::vector<std::uint8_t> back;
  const auto until = SteadyClock::now() + std::chrono::seconds(2);
  while (back.size() < 256 && SteadyClock::now() < until) {
    if (link.read_byte(byte) == ReadResult::Byte) back.push_back(byte);
  }
  EXPECT_EQ(back, all);
}

TEST_F(PtyFixture, OpenAndSettingsFailures) {
  TermiosSerialLink link;
  EXPECT_FALSE(link.open("/dev/zrt770-no-such-device"));
  ASSERT_TRUE(link.open("/dev/null"));
  EXPECT_FALSE(link.set_line_settings(57600));  // not a terminal
  link.close();
  ASSERT_TRUE(link.open(pty.slave_path));
  EXPECT_FALSE(link.set_line_settings(1200));  // not in the rate table
  TermiosSerialLink second;
  EXPECT_FALSE(second.open(pty.slave_path));  // not shared
  link.close();
  EXPECT_TRUE(second.open(pty.slave_path));
}

TEST_F(PtyFixture, VanishedDeviceIsReportedLost) {
  TermiosSerialLink link;
  ASSERT_TRUE(link.open(pty.slave_path));
  ASSERT_TRUE(link.set_line_settings(9600));
  ::close(pty.master);
  pty.master = -1;
  std::uint8_t byte = 0;
  EXPECT_EQ(link.read_byte(byte), ReadResult::Lost);
  const std::uint8_t word[2] = {0xF0, 0x00};
  EXPECT_FALSE(link.write(word));
}

TEST_F(PtyFixture, FarEndThatReadsNothingCannotHangWritesOrDrain) {
  TermiosSerialLink link;
  ASSERT_TRUE(link.open(pty.slave_path));
  ASSERT_TRUE(link.set_line_settings(57600));
  const auto start = SteadyClock::now();
  const std::uint8_t word[2] = {0xF0, 0x00};
  for (int i = 0; i < 131072; ++i) link.write(word);
  link.drain();
  EXPECT_LT(SteadyClock::now() - start, std::chrono::seconds(8));
}

// The one reading of a COM name, for the mapping and for send's port entry.
TEST(PortMapping, ComNamesInAnyCase) {
  const std::pair<const char*, int> cases[] = {{"COM1", 1}, {"com4", 4}, {"Com2", 2},  {"COM5", 0},
                                               {"COM0", 0}, {"COM", 0},  {"COM12", 0}, {"/dev/ttyS0", 0}};
  for (const auto& [name, number] : cases) EXPECT_EQ(com_port_number(name), number) << name;
}

TEST(PortMapping, EnvironmentPathsAndCase) {
  ASSERT_EQ(::setenv("ZRT770_COM3", "/dev/zrt770-test-port", 1), 0);
  const auto mapping = list_port_mapping();
  ASSERT_EQ(mapping.size(), 4u);
  EXPECT_EQ(mapping[2].name, "COM3");
  EXPECT_EQ(mapping[2].device, "/dev/zrt770-test-port");
  EXPECT_EQ(mapping[2].source, "ZRT770_COM3");
  EXPECT_EQ(resolve_port_name("COM3"), "/dev/zrt770-test-port");
  EXPECT_EQ(resolve_port_name("com3"), "/dev/zrt770-test-port");
  EXPECT_EQ(resolve_port_name("/dev/pts/42"), "/dev/pts/42");
  EXPECT_EQ(resolve_port_name("COM5"), "COM5");  // not a mapped name: a path
  for (const auto& entry : mapping) {
    EXPECT_EQ(entry.device.empty(), entry.source == "none") << entry.name;
  }
  ::unsetenv("ZRT770_COM3");
}

// The whole exchange over a real pseudo-terminal against the simulator
// serving in a thread.
struct SimulatedInstrument {
  explicit SimulatedInstrument(int master, SimulatorOptions options = {}) : sim(std::move(options)) {
    ServeOptions serve;
    serve.pty_master = true;
    serve.stop = &stop;
    thread = std::thread([this, master, serve] {
      serve_instrument(master, sim, serve, [this](const ReceivedExchange& r, const std::string&) {
        received = r;
        finished = true;
      });
    });
  }
  // The exchange is recorded after the answer went out: the sender may have
  // its answer before `received` is set.
  bool wait_until_finished(int ms) const {
    const auto until = SteadyClock::now() + std::chrono::milliseconds(ms);
    while (!finished && SteadyClock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return finished;
  }
  ~SimulatedInstrument() {
    stop = true;
    thread.join();
  }
  InstrumentSimulator sim;
  ReceivedExchange received;
  std::atomic<bool> stop{false};
  std::atomic<bool> finished{false};  // `received` holds the exchange
  std::thread thread;
};

struct QuietUi : ExchangeUi {
  void create_progress_window() override {}
  void set_progress_range(int) override {}
  void set_progress_position(int) override {}
  void close_progress_window() override {}
  void pump_one_message() override {}
  void show_message(const std::string& text) override { message = text; }
  std::string message;
};

std::unique_ptr<AppState> document_of(int length) {
  auto state = std::make_unique<AppState>();
  state->document_open = true;
  state->doc.sampling_frequency = 62500;
  state->doc.amplitude_range = 2.5f;
  state->doc.last_index = length - 1;
  for (int i = 0; i < length; ++i) state->doc.samples[static_cast<std::size_t>(i)] = clamp_code(i % 4095 - 2047);
  state->transfer.data_length = length;
  return state;
}

TEST_F(PtyFixture, ExchangeDeliversTheWaveform) {
  auto state = document_of(5000);
  TermiosSerialLink link;
  RealClock clock;
  QuietUi ui;
  ExchangeResult result;
  {
    SimulatedInstrument instrument(pty.master);
    result = run_exchange(*state, link, clock, ui, pty.slave_path);
    ASSERT_TRUE(instrument.wait_until_finished(10000));
    EXPECT_TRUE(instrument.received.valid);
    ASSERT_EQ(instrument.received.samples.size(), 5000u);
    EXPECT_TRUE(
        std::equal(instrument.received.samples.begin(), instrument.received.samples.end(), state->doc.samples.begin()));
    EXPECT_EQ(instrument.received.sampling_frequency, 62500);
  }
  EXPECT_EQ(ui.message, "    End Transmit [OK ]   ");
  EXPECT_TRUE(result.confirmed());
  EXPECT_FALSE(link.is_open());
}

TEST_F(PtyFixture, DeviceVanishingMidStreamEndsPromptly) {
  auto state = document_of(131072);
  TermiosSerialLink link;
  RealClock clock;
  QuietUi ui;
  // An instrument that answers both handshakes, then disappears after the
  // first part of the sample stream.
  std::thread instrument([master = pty.master] {
    std::size_t seen = 0;
    int semicolons = 0;
    std::uint8_t buf[4096];
    while (true) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0 || (p.revents & POLLIN) == 0) continue;
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) continue;
      for (ssize_t i = 0; i < n; ++i) {
        if (seen++ == 0) (void)!::write(master, "Y\r\n", 3);
        if (buf[i] == ';' && ++semicolons == 3) (void)!::write(master, "Y\r\n", 3);
      }
      if (seen > 20000) break;
    }
    ::close(master);
  });
  pty.master = -1;
  const auto start = SteadyClock::now();
  const ExchangeResult result = run_exchange(*state, link, clock, ui, pty.slave_path);
  instrument.join();
  EXPECT_EQ(result.outcome, ExchangeOutcome::LinkLost);
  EXPECT_EQ(ui.message, "Error Communication");
  EXPECT_FALSE(link.is_open());
  EXPECT_FALSE(state->transfer_busy);
  EXPECT_LT(SteadyClock::now() - start, std::chrono::seconds(3));
}

}  // namespace
}  // namespace zrt
