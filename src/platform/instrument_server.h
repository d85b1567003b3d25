#pragma once
// Serves the instrument simulator on a descriptor: a pseudo-terminal master
// or an opened serial device.
#include <atomic>
#include <functional>
#include <string>

#include "transfer/instrument_simulator.h"

namespace zrt {

struct ServeOptions {
  int count = 1;  // exchanges to serve
  /// An exchange with no byte for this long is ended as incomplete.
  int idle_limit_ms = 15000;
  /// A pseudo-terminal master: the sender closing the slave ends an exchange
  /// in progress, and after the last one the server waits (bounded) for that
  /// close so that the sender reads the whole answer.
  bool pty_master = false;
  const std::atomic<bool>* stop = nullptr;  // checked every 100 ms
  /// Called after each chunk read while sample words arrive: (received, announced).
  std::function<void(int, int)> on_words;
};

/// Feeds every byte read from `fd` to `simulator`, writes its replies, and
/// calls `on_exchange` with each finished exchange (complete or cut short).
/// Returns the number of exchanges served, or -1 when `fd` fails.
int serve_instrument(int fd, InstrumentSimulator& simulator, const ServeOptions& options,
                     const std::function<void(const ReceivedExchange&, const std::string& summary)>& on_exchange);

}  // namespace zrt
