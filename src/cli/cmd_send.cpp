// `zrt770 send FILE --port PORT [--baud RATE] [--length N]`: the Transmit
// command's exchange with the RS-232C dialog confirmed by the options.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <iostream>
#include <memory>

#include "cli_common.h"
#include "serial_port.h"
#include "transfer/exchange.h"
#include "transfer/settings.h"
#include "waveform_io.h"

namespace zrt::cli {

namespace {

// The exchange's window and message box on a terminal: a progress line on
// standard error when it is a terminal, the message kept for standard output.
class TerminalExchangeUi : public ExchangeUi {
 public:
  TerminalExchangeUi() : show_progress_(::isatty(STDERR_FILENO) != 0) {}

  void create_progress_window() override { shown_ = show_progress_; }
  void set_progress_range(int maximum) override { maximum_ = maximum; }
  void set_progress_position(int position) override {
    if (!shown_ || maximum_ <= 0) return;
    const int percent = static_cast<int>(100LL * position / maximum_);
    std::fprintf(stderr, "\r%s %3d%%", std::string(kProgressText).c_str(), percent);
    std::fflush(stderr);
  }
  void close_progress_window() override {
    if (!shown_) return;
    std::fprintf(stderr, "\r%s done\n", std::string(kProgressText).c_str());
    shown_ = false;
  }
  void pump_one_message() override {}
  void show_message(const std::string& text) override { message_ = text; }

  const std::string& message() const { return message_; }

 private:
  bool show_progress_;
  bool shown_ = false;
  int maximum_ = 0;
  std::string message_;
};

struct SendOptions {
  std::string file;
  std::string port;
  int baud = 57600;
  std::string length;
  bool length_given = false;
};

int index_of_baud(int baud) {
  for (std::size_t i = 0; i < kBaudRates.size(); ++i) {
    if (kBaudRates[i] == baud) return static_cast<int>(i);
  }
  return -1;
}

// The error line that goes with a transmission that was not confirmed.
std::string failure_reason(ExchangeOutcome outcome) {
  switch (outcome) {
    case ExchangeOutcome::OpenFailed: return "cannot be opened";
    case ExchangeOutcome::SetStateFailed: return "refuses the line settings";
    case ExchangeOutcome::HandshakeFailed: return "the instrument did not answer the handshake";
    case ExchangeOutcome::LinkLost: return "the device went away during the transmission";
    case ExchangeOutcome::Answered: return "the instrument did not confirm the transmission";
    case ExchangeOutcome::NotRun: break;
  }
  return "nothing was sent";
}

int run_send(const SendOptions& options) {
  auto state = std::make_unique<AppState>();
  if (const int status = load_waveform(options.file, *state); status != kExitOk) return status;
  state->document_open = true;
  const Rs232cDialogOpening opening = open_rs232c_dialog(*state);
  int port_selection = opening.port_selection;
  // A COM name also chooses the dialog's port entry, as the editor's would.
  std::string upper = options.port;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (std::size_t i = 0; i < kPortNames.size(); ++i) {
    if (upper == kPortNames[i]) port_selection = static_cast<int>(i);
  }
  confirm_rs232c_dialog(*state, port_selection, index_of_baud(options.baud),
                        options.length_given ? options.length : opening.data_length_text);

  TermiosSerialLink link;
  RealClock clock;
  TerminalExchangeUi ui;
  const ExchangeResult result = run_exchange(*state, link, clock, ui, options.port);
  std::cout << result.message << '\n' << std::flush;
  if (result.confirmed()) return kExitOk;
  print_error(options.port + ": " + failure_reason(result.outcome));
  return kExitFailed;
}

}  // namespace

void add_send_command(CLI::App& app, int& exit_code) {
  auto* sub = app.add_subcommand("send", "Transmit a waveform file to the instrument over a serial port");
  auto options = std::make_shared<SendOptions>();
  sub->add_option("FILE", options->file, "Waveform file (text when it ends in .txt, else native)")->required();
  sub->add_option("--port", options->port, "Serial device path, or COM1 ... COM4 (see ZRT770_COMn)")->required();
  sub->add_option("--baud", options->baud, "Baud rate")
      ->check(CLI::IsMember({2400, 4800, 9600, 19200, 38400, 57600}))
      ->default_val(57600);
  sub->add_option("--length", options->length, "Data Length field text (default: the document's length)");
  sub->callback([&exit_code, options, sub] {
    options->length_given = sub->count("--length") > 0;
    exit_code = run_send(*options);
  });
}

}  // namespace zrt::cli
