// `zrt770 send FILE --port PORT [--baud RATE] [--length N]`: the Transmit
// command's exchange with the RS-232C dialog confirmed by the options.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include <optional>

#include "cli_common.h"
#include "port_messages.h"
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
  std::string baud = "57600";
  std::optional<std::string> length;
  bool force = false;
  std::optional<std::string> format_text;
  std::optional<FileFormat> format;  // of FILE `-`
  ReadOptions read;
};

int index_of_baud(int baud) {
  for (std::size_t i = 0; i < kBaudRates.size(); ++i) {
    if (kBaudRates[i] == baud) return static_cast<int>(i);
  }
  return -1;
}

// The Data Length text: digits only; a value the dialog limits gets a warning.
bool check_length_option(const std::optional<std::string>& text) {
  if (!text) return true;
  const auto value = parse_digits(*text);
  if (!value) {
    usage_error("send", "--length " + in_quotes(*text) + " is not a whole number (the Data Length takes digits only)");
    return false;
  }
  const int used = read_data_length(*text);
  if (*value != used) {
    print_error("--length " + in_quotes(*text) + " limited to " + std::to_string(used) + " (the Data Length is " +
                std::to_string(kMinDataLength) + " ... " + std::to_string(kMaxDataLength) + ")");
  }
  return true;
}

int run_send(const SendOptions& options, int baud) {
  auto state = std::make_unique<AppState>();
  const FileFormat format = format_of(options.file, options.format);
  if (const int status = load_waveform(options.file, *state, format, options.read); status != kExitOk) return status;
  warn_if_empty_or_zero(options.file, state->doc, format);
  if (has_zero_scale(state->doc) && !options.force) {
    print_error(options.file +
                ": not sent: a sampling frequency or amplitude range of 0 (--force sends it all the same)");
    return kExitFailed;
  }
  state->document_open = true;
  const Rs232cDialogOpening opening = open_rs232c_dialog(*state);
  int port_selection = opening.port_selection;
  // A COM name also chooses the dialog's port entry, as the editor's would.
  if (const int com = com_port_number(options.port); com != 0) port_selection = com - 1;
  confirm_rs232c_dialog(*state, port_selection, index_of_baud(baud), options.length.value_or(opening.data_length_text));

  TermiosSerialLink link;
  RealClock clock;
  TerminalExchangeUi ui;
  const ExchangeResult result = run_exchange(*state, link, clock, ui, options.port);
  std::cout << result.message << '\n' << std::flush;
  if (result.confirmed()) return kExitOk;
  if (result.outcome == ExchangeOutcome::OpenFailed) {
    print_error(open_failure_message(options.port, link.open_error()));
    return kExitFailed;
  }
  print_error(port_label(options.port) + ": " + exchange_failure_text(result));
  return kExitFailed;
}

}  // namespace

void add_send_command(CLI::App& app, int& exit_code) {
  auto* sub = app.add_subcommand("send", "Transmit a waveform file to the instrument over a serial port");
  auto options = std::make_shared<SendOptions>();
  sub->add_option("FILE", options->file, "Waveform file (format by name: .txt, .csv/.tsv, .wav, .npy, .mat, .npz, else native)")
      ->required();
  auto values = std::make_shared<ValueFileOptions>();
  add_value_file_options(*sub, *values);
  sub->add_option("--port", options->port, "Serial device path, or COM1 ... COM4 in any case (see 'zrt770 ports')")
      ->required();
  sub->add_option("--baud", options->baud, "Baud rate: 2400, 4800, 9600, 19200, 38400 or 57600 (default 57600)");
  sub->add_option("--length", options->length,
                  "Data Length field text, digits only, limited to 8 ... 131072 (default: the document's length)");
  sub->add_flag("--force", options->force, "Send even a waveform whose sampling frequency or amplitude range is 0");
  sub->add_option("--format", options->format_text,
                  "Format of FILE - (standard input): native (default), text, csv, wav, npy, mat or npz");
  sub->callback([&exit_code, options, values] {
    // The first usage error stops the command before anything else is said.
    exit_code = kExitUsage;
    const auto baud = read_baud_option("send", options->baud);
    if (!baud || !read_format_option("send", options->format_text, {options->file}, options->format)) return;
    if (!check_length_option(options->length)) return;
    const auto read = read_value_file_options("send", *values);
    if (!read) return;
    options->read = *read;
    exit_code = run_send(*options, *baud);
  });
}

}  // namespace zrt::cli
