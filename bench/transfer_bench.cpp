// Transmission over a pseudo-terminal: the sample stream of 131072 words
// and a whole exchange against the simulator serving in a thread.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "instrument_server.h"
#include "serial_port.h"
#include "transfer/exchange.h"

namespace {

constexpr int kWords = 131072;
// 2 bytes a word, 10 bits a byte (8N1) at 57600 baud.
constexpr double kLineSeconds = kWords * 2.0 * 10.0 / 57600.0;
// Fixed parts of an exchange that answers at once: two handshakes of three
// polls, 28 header bytes at 5 ms, the 1000 ms pause, four answer polls.
constexpr double kFixedSeconds = (6 * 100 + 28 * 5 + 1000 + 4 * 100) / 1000.0;

struct QuietUi : zrt::ExchangeUi {
  void create_progress_window() override {}
  void set_progress_range(int) override {}
  void set_progress_position(int) override {}
  void close_progress_window() override {}
  void pump_one_message() override {}
  void show_message(const std::string&) override {}
};

void BM_SampleStream(benchmark::State& state) {
  zrt::PtyPair pty = zrt::open_pty_pair();
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    std::uint8_t buf[65536];
    while (!stop) {
      pollfd p{pty.master, POLLIN, 0};
      if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN) != 0) (void)::read(pty.master, buf, sizeof buf);
    }
  });
  zrt::TermiosSerialLink link;
  if (!link.open(pty.slave_path) || !link.set_line_settings(57600)) state.SkipWithError("pty");
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kWords; ++i) {
      const auto word = zrt::sample_word(i % 4095 - 2047, i, kWords);
      link.write(word);
    }
    link.drain();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  link.close();
  stop = true;
  reader.join();
  ::close(pty.master);
  state.counters["line_time_s"] = kLineSeconds;
  state.counters["percent_of_line_time"] = 100.0 * seconds / static_cast<double>(state.iterations()) / kLineSeconds;
}
BENCHMARK(BM_SampleStream)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_WholeExchange(benchmark::State& state) {
  auto app = std::make_unique<zrt::AppState>();
  app->document_open = true;
  app->doc.sampling_frequency = 9999000;
  app->doc.amplitude_range = 15.0f;
  app->doc.last_index = kWords - 1;
  app->transfer.data_length = kWords;
  zrt::PtyPair pty = zrt::open_pty_pair();
  std::atomic<bool> stop{false};
  zrt::InstrumentSimulator simulator({});
  zrt::ServeOptions serve;
  serve.count = 1 << 30;
  serve.pty_master = true;
  serve.stop = &stop;
  std::thread instrument([&] { zrt::serve_instrument(pty.master, simulator, serve, nullptr); });
  zrt::TermiosSerialLink link;
  zrt::RealClock clock;
  QuietUi ui;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const zrt::ExchangeResult result = zrt::run_exchange(*app, link, clock, ui, pty.slave_path);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!result.confirmed()) state.SkipWithError("exchange not confirmed");
  }
  stop = true;
  instrument.join();
  ::close(pty.master);
  state.counters["fixed_waits_s"] = kFixedSeconds;
  state.counters["beyond_fixed_s"] = seconds / static_cast<double>(state.iterations()) - kFixedSeconds;
}
BENCHMARK(BM_WholeExchange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
