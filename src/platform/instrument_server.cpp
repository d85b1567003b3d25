#include "instrument_server.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace zrt {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kPollMs = 100;
constexpr int kLingerMs = 15000;
constexpr int kReplyWaitMs = 2000;

void write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return;
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, kReplyWaitMs) <= 0) return;
  }
}

bool stopped(const ServeOptions& options) { return options.stop != nullptr && options.stop->load(); }

}  // namespace

int serve_instrument(int fd, InstrumentSimulator& simulator, const ServeOptions& options,
                     const std::function<void(const ReceivedExchange&, const std::string& summary)>& on_exchange) {
  int served = 0;
  auto last_byte = SteadyClock::now();
  auto finish = [&] {
    ++served;
    if (on_exchange) on_exchange(simulator.received(), simulator.summary());
  };
  auto abandon = [&] {
    simulator.abandon();
    finish();
  };
  std::uint8_t buffer[4096];
  while (served < options.count && !stopped(options)) {
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, kPollMs);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0 || (p.revents & POLLIN) == 0) {
      const bool hung_up = r > 0 && (p.revents & (POLLHUP | POLLERR)) != 0;
      if (r > 0 && (p.revents & POLLNVAL) != 0) return -1;
      const bool idle = SteadyClock::now() - last_byte > std::chrono::milliseconds(options.idle_limit_ms);
      if (simulator.in_progress() && (hung_up || idle)) abandon();
      // No sender has the slave open: wait for one without spinning.
      if (hung_up) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      if (errno == EIO && options.pty_master) {
        if (simulator.in_progress()) abandon();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;
      }
      return -1;
    }
    last_byte = SteadyClock::now();
    std::string reply;
    for (ssize_t i = 0; i < n && served < options.count; ++i) {
      const bool done = simulator.take(buffer[i], reply);
      if (!reply.empty()) {
        write_all(fd, reply);
        reply.clear();
      }
      if (done) finish();
    }
    if (options.on_words && simulator.words_announced() > 0) {
      options.on_words(simulator.words_received(), simulator.words_announced());
    }
  }
  if (options.pty_master && !stopped(options)) {
    // Closing the master hangs up the slave and may discard the answer that
    // the sender has not read yet: wait until it closes the port.
    const auto until = SteadyClock::now() + std::chrono::milliseconds(kLingerMs);
    while (SteadyClock::now() < until && !stopped(options)) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, kPollMs) > 0) {
        if ((p.revents & POLLIN) != 0) {
          if (::read(fd, buffer, sizeof buffer) < 0 && errno == EIO) break;
        } else if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
          break;
        }
      }
    }
  } else if (!options.pty_master) {
    (void)::tcdrain(fd);
  }
  return served;
}

}  // namespace zrt
