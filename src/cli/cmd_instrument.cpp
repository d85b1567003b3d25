// `zrt770 instrument (--port PORT | --pty) ...`: a simulator of the
// instrument's side of the exchange, for testing without hardware.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>

#include <limits>

#include "cli_common.h"
#include "document/document.h"
#include "instrument_server.h"
#include "port_messages.h"
#include "serial_port.h"
#include "waveform_io.h"

namespace zrt::cli {

namespace {

struct InstrumentOptions {
  std::string port;
  bool pty = false;
  std::string save;
  std::string reply;
  bool reply_given = false;
  bool silent = false;
  std::string count = "1";
  std::string baud = "57600";
};

// Stores a complete exchange's waveform with its header's sampling frequency
// and amplitude range.
int save_received(const std::string& path, const ReceivedExchange& received) {
  auto state = std::make_unique<AppState>();
  reset_document(*state);
  state->document_open = true;
  state->doc.sampling_frequency = received.sampling_frequency;
  state->doc.amplitude_range = received.amplitude_range;
  const std::size_t n = std::min(received.samples.size(), state->doc.samples.size());
  std::copy_n(received.samples.begin(), n, state->doc.samples.begin());
  state->doc.last_index = static_cast<int>(n) - 1;
  return store_waveform(path, *state);
}

int run_instrument(const InstrumentOptions& options, int count, int baud) {
  SimulatorOptions sim_options;
  sim_options.silent = options.silent;
  sim_options.custom_reply = options.reply_given;
  sim_options.reply = options.reply;
  InstrumentSimulator simulator(sim_options);

  ServeOptions serve;
  serve.count = count;
  TermiosSerialLink link;
  PtyPair pty;
  int fd = -1;
  if (options.pty) {
    pty = open_pty_pair();
    if (pty.master < 0) {
      print_error("cannot create a pseudo-terminal");
      return kExitFailed;
    }
    fd = pty.master;
    serve.pty_master = true;
    std::cout << pty.slave_path << '\n' << std::flush;
  } else {
    if (!link.open(options.port)) {
      print_error(open_failure_message(options.port, link.open_error()));
      return kExitFailed;
    }
    if (!link.set_line_settings(baud)) {
      print_error(port_label(options.port) + ": refuses the line settings");
      return kExitFailed;
    }
    fd = link.native_handle();
  }

  // On a terminal, a progress line on standard error while the words arrive.
  bool progress_shown = false;
  if (::isatty(STDERR_FILENO) != 0) {
    serve.on_words = [&progress_shown](int received, int announced) {
      std::fprintf(stderr, "\rreceiving %6d of %6d words", received, announced);
      std::fflush(stderr);
      progress_shown = true;
    };
  }
  int status = kExitOk;
  const int served =
      serve_instrument(fd, simulator, serve, [&](const ReceivedExchange& received, const std::string& summary) {
        if (progress_shown) {
          std::fprintf(stderr, "\n");
          progress_shown = false;
        }
        std::cout << summary << '\n' << std::flush;
        if (!options.save.empty() && received.complete && save_received(options.save, received) != kExitOk) {
          status = kExitFailed;
        }
      });
  if (pty.master >= 0) ::close(pty.master);
  if (served < 0) {
    print_error((options.pty ? pty.slave_path : port_label(options.port)) + ": read failed");
    return kExitFailed;
  }
  return status;
}

}  // namespace

void add_instrument_command(CLI::App& app, int& exit_code) {
  auto* sub = app.add_subcommand("instrument", "Simulate the instrument's side of the transmission exchange");
  auto options = std::make_shared<InstrumentOptions>();
  auto* port = sub->add_option("--port", options->port, "Serial device to serve on (path or COM1 ... COM4)");
  auto* pty = sub->add_flag("--pty", options->pty, "Create a pseudo-terminal pair; print the device to send to");
  port->excludes(pty);
  sub->add_option("--save", options->save,
                  "Write the received waveform to FILE (format by name: .txt, .csv/.tsv, .wav, .npy, .mat, .npz, else native)");
  sub->add_option("--reply", options->reply, "Answer TEXT (then CR LF) instead of OK or ERR");
  sub->add_flag("--silent", options->silent, "Never answer anything");
  sub->add_option("--count", options->count, "Exchanges to serve, at least 1 (default 1)");
  sub->add_option("--baud", options->baud, "Baud rate with --port: 2400, 4800, 9600, 19200, 38400 or 57600");
  sub->callback([&exit_code, options, sub] {
    options->reply_given = sub->count("--reply") > 0;
    exit_code = kExitUsage;
    if (!options->pty && options->port.empty()) {
      usage_error("instrument", "one of --port or --pty is required");
      return;
    }
    const auto count = read_number_option("instrument", "--count", options->count, 1, std::numeric_limits<int>::max());
    if (!count) return;
    const auto baud = read_baud_option("instrument", options->baud);
    if (!baud) return;
    exit_code = run_instrument(*options, *count, *baud);
  });
}

}  // namespace zrt::cli
