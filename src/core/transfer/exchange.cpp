#include "transfer/exchange.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "numtext/number_text.h"
#include "transfer/settings.h"

namespace zrt {

namespace {

constexpr std::uint8_t kCR = 13;
constexpr std::uint8_t kLF = 10;

// One run of the exchange. The transmit buffer is the 20-byte area in which
// every command is built; its first byte doubles as the reply byte that each
// poll reads into, so a poll that receives nothing leaves it as it was.
class ExchangeRun {
 public:
  ExchangeRun(AppState& state, SerialLink& link, Clock& clock, ExchangeUi& ui)
      : state_(state), link_(link), clock_(clock), ui_(ui) {}

  ExchangeResult run(const std::string& port_name);

 private:
  // False once the device has gone; every step after that is skipped.
  bool poll();
  std::uint8_t poll_wait(std::initializer_list<std::uint8_t> awaited);
  bool handshake();
  void put_in_buffer(std::string_view bytes);
  bool write_buffer(std::size_t count);
  bool write_command(std::string_view command);
  bool send_samples();
  ExchangeResult fail(ExchangeOutcome outcome, std::string_view message);
  ExchangeResult result(ExchangeOutcome outcome, std::string message, std::array<std::uint8_t, 3> answer = {}) const;
  void begin_step(ExchangeStep step) {
    step_ = step;
    received_.clear();
  }

  AppState& state_;
  SerialLink& link_;
  Clock& clock_;
  ExchangeUi& ui_;
  std::array<std::uint8_t, 20> buffer_{};
  bool lost_ = false;
  ExchangeStep step_ = ExchangeStep::Port;
  std::string received_;
  int words_sent_ = 0;
};

bool ExchangeRun::poll() {
  if (lost_) return false;
  std::uint8_t byte = 0;
  const ReadResult read = link_.read_byte(byte);
  if (read == ReadResult::Lost) {
    lost_ = true;
    return false;
  }
  if (read == ReadResult::Byte) {
    buffer_[0] = byte;
    if (received_.size() < kReceivedKept) received_.push_back(static_cast<char>(byte));
  }
  clock_.sleep_ms(kPollIntervalMs);
  return true;
}

std::uint8_t ExchangeRun::poll_wait(std::initializer_list<std::uint8_t> awaited) {
  for (int i = 0; i < kPollsPerWait; ++i) {
    if (!poll()) break;
    if (std::find(awaited.begin(), awaited.end(), buffer_[0]) != awaited.end()) break;
  }
  return buffer_[0];
}

bool ExchangeRun::handshake() {
  const std::uint8_t y = poll_wait({'Y'});
  const std::uint8_t cr = poll_wait({kCR});
  const std::uint8_t lf = poll_wait({kLF});
  return !lost_ && y == 'Y' && cr == kCR && lf == kLF;
}

void ExchangeRun::put_in_buffer(std::string_view bytes) {
  const std::size_t n = std::min(bytes.size(), buffer_.size());
  std::memcpy(buffer_.data(), bytes.data(), n);
}

bool ExchangeRun::write_buffer(std::size_t count) {
  if (lost_) return false;
  if (!link_.write(std::span<const std::uint8_t>(buffer_.data(), count))) lost_ = true;
  return !lost_;
}

bool ExchangeRun::write_command(std::string_view command) {
  // The buffer takes what fits (its first byte is the reply byte); the bytes
  // are written from the command itself, so that a text longer than the
  // buffer (an absurd range read from a file) still goes out whole with its ";".
  put_in_buffer(command);
  for (std::size_t i = 0; i < command.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(command[i]);
    if (lost_ || !link_.write(std::span<const std::uint8_t>(&byte, 1))) {
      lost_ = true;
      return false;
    }
    clock_.sleep_ms(kHeaderByteDelayMs);
  }
  return true;
}

bool ExchangeRun::send_samples() {
  const int length = state_.transfer.data_length;
  ui_.set_progress_range(length);
  state_.transfer_busy = true;
  for (int i = 0; i < length && !lost_; ++i) {
    if (i % kProgressStep == 0) ui_.set_progress_position(i);
    ui_.pump_one_message();
    const auto word = sample_word(state_.doc.samples[static_cast<std::size_t>(i)], i, length);
    buffer_[0] = word[0];
    buffer_[1] = word[1];
    if (write_buffer(2)) ++words_sent_;
  }
  state_.transfer_busy = false;
  return !lost_;
}

ExchangeResult ExchangeRun::fail(ExchangeOutcome outcome, std::string_view message) {
  ui_.close_progress_window();
  ui_.show_message(std::string(message));
  link_.close();
  return result(outcome, std::string(message));
}

ExchangeResult ExchangeRun::result(ExchangeOutcome outcome, std::string message,
                                   std::array<std::uint8_t, 3> answer) const {
  return {outcome, std::move(message), answer, step_, received_, words_sent_, state_.transfer.data_length};
}

ExchangeResult ExchangeRun::run(const std::string& port_name) {
  if (!state_.document_open) return {};
  const auto& settings = state_.transfer;
  const int port = std::clamp(settings.port_index, 0, static_cast<int>(kPortNames.size()) - 1);
  const int baud = std::clamp(settings.baud_index, 0, static_cast<int>(kBaudRates.size()) - 1);
  // The dialog limits the length already; the clamp keeps the stream inside
  // the buffer whoever set it.
  state_.transfer.data_length = std::clamp(settings.data_length, kMinDataLength, kMaxDataLength);

  const std::string name = port_name.empty() ? std::string(kPortNames[static_cast<std::size_t>(port)]) : port_name;
  if (!link_.open(name)) {
    ui_.show_message(std::string(kErrorOpenPort));
    return result(ExchangeOutcome::OpenFailed, std::string(kErrorOpenPort));
  }
  begin_step(ExchangeStep::LineSettings);
  if (!link_.set_line_settings(kBaudRates[static_cast<std::size_t>(baud)])) {
    ui_.show_message(std::string(kErrorSetState));
    link_.close();
    return result(ExchangeOutcome::SetStateFailed, std::string(kErrorSetState));
  }
  ui_.create_progress_window();

  begin_step(ExchangeStep::FirstHandshake);
  put_in_buffer("C");
  write_buffer(1);
  if (!handshake()) {
    return fail(lost_ ? ExchangeOutcome::LinkLost : ExchangeOutcome::HandshakeFailed, kErrorCommunication);
  }
  begin_step(ExchangeStep::Header);
  write_command(frequency_command(state_.doc.sampling_frequency));
  write_command(amplitude_command(state_.doc.amplitude_range));
  write_command(length_command(state_.transfer.data_length));
  if (!lost_) begin_step(ExchangeStep::SecondHandshake);
  if (!handshake()) {
    return fail(lost_ ? ExchangeOutcome::LinkLost : ExchangeOutcome::HandshakeFailed, kErrorCommunication);
  }
  begin_step(ExchangeStep::Stream);
  if (!send_samples()) return fail(ExchangeOutcome::LinkLost, kErrorCommunication);

  link_.drain();
  clock_.sleep_ms(kPauseBeforeTerminatorMs);
  put_in_buffer("\r\n");
  if (!write_buffer(2)) return fail(ExchangeOutcome::LinkLost, kErrorCommunication);

  begin_step(ExchangeStep::Completion);

  const std::uint8_t r1 = poll_wait({'O', 'E'});
  buffer_[0] = 0;
  const std::uint8_t r2 = poll_wait({'K', 'R'});
  buffer_[0] = 0;
  const std::uint8_t r3 = poll_wait({kCR, 'R'});
  poll_wait({kLF, kCR});
  if (r1 == 'E') {
    buffer_[0] = 0;
    poll_wait({kCR});
  }
  link_.close();
  ui_.close_progress_window();
  const std::string text = completion_text(r1, r2, r3);
  ui_.show_message(text);
  const bool answered = r1 == 'O' || r1 == 'E';
  ExchangeOutcome outcome = ExchangeOutcome::Answered;
  if (!answered) outcome = lost_ ? ExchangeOutcome::LinkLost : ExchangeOutcome::HandshakeFailed;
  return result(outcome, text, {r1, r2, r3});
}

}  // namespace

std::string frequency_command(int sampling_frequency) {
  return "DF" + format_quantity(static_cast<float>(sampling_frequency), 4, QuantityStyle::Frequency) + ";";
}

std::string amplitude_command(float amplitude_range) {
  return "A" + format_quantity(amplitude_range, 3, QuantityStyle::Volt) + ";";
}

std::string length_command(int data_length) { return "L" + format_fixed_width(data_length, 6) + ";"; }

std::array<std::uint8_t, 2> sample_word(int code, int index, int data_length) {
  const int v = code + 2047;
  const int marker = index < data_length / 2 ? 0xF0 : 0x80;
  return {static_cast<std::uint8_t>(marker | ((v >> 8) & 0x0F)), static_cast<std::uint8_t>(v & 0xFF)};
}

std::string completion_text(std::uint8_t r1, std::uint8_t r2, std::uint8_t r3) {
  if (r1 != 'O' && r1 != 'E') return std::string(kErrorCommunication);
  std::string text(kEndTransmitText);
  const std::uint8_t recorded[] = {r1, r2, r3};
  for (std::size_t k = 0; k < 3; ++k) {
    const std::uint8_t byte = recorded[k];
    if (byte == kCR) break;
    if (byte == 0) {
      text.resize(18 + k);
      break;
    }
    text[18 + k] = static_cast<char>(byte);
  }
  return text;
}

std::string received_text(std::string_view bytes) {
  constexpr std::size_t kShown = 32;
  if (bytes.empty()) return "nothing";
  std::string text = "'";
  for (const char c : bytes.substr(0, kShown)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == kCR) {
      text += "\\r";
    } else if (byte == kLF) {
      text += "\\n";
    } else if (byte == '\\' || byte == '\'') {
      text += '\\';
      text += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      text += c;
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 0x0F];
    }
  }
  text += "'";
  if (bytes.size() > kShown) text += "... (" + std::to_string(bytes.size()) + " bytes)";
  return text;
}

std::string exchange_failure_text(const ExchangeResult& result) {
  if (result.confirmed() || result.outcome == ExchangeOutcome::NotRun) return {};
  const bool lost = result.outcome == ExchangeOutcome::LinkLost;
  const std::string received = " (received " + received_text(result.received) + ")";
  switch (result.step) {
    case ExchangeStep::Port: return "port: cannot be opened";
    case ExchangeStep::LineSettings: return "line settings: refused by the device";
    case ExchangeStep::FirstHandshake:
      if (lost) return "first handshake: the device went away";
      return "first handshake: no Y CR LF answered the start byte C" + received;
    case ExchangeStep::Header: return "header: the device went away while it was sent";
    case ExchangeStep::SecondHandshake:
      if (lost) return "second handshake: the device went away";
      return "second handshake: no Y CR LF answered the header" + received;
    case ExchangeStep::Stream:
      return "stream: the device went away after " + std::to_string(result.words_sent) + " of " +
             std::to_string(result.data_length) + " sample words";
    case ExchangeStep::Completion:
      if (lost) return "completion: the device went away" + received;
      if (result.outcome == ExchangeOutcome::Answered) {
        return "completion: the instrument did not confirm the transmission" + received;
      }
      return "completion: no OK CR LF answered the sample words" + received;
  }
  return {};
}

ExchangeResult run_exchange(AppState& state, SerialLink& link, Clock& clock, ExchangeUi& ui,
                            const std::string& port_name) {
  return ExchangeRun(state, link, clock, ui).run(port_name);
}

}  // namespace zrt
