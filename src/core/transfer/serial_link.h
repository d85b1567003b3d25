#pragma once
// The small interfaces that the transmission exchange runs over: a serial
// link, a clock and the sink for what the user sees. The editor and the CLI
// implement them over real devices; tests use scripted fakes.
#include <cstdint>
#include <span>
#include <string>

namespace zrt {

enum class ReadResult : std::uint8_t {
  Byte,     // one byte was read
  Nothing,  // no byte waiting (or a read error that may pass)
  Lost,     // the device has gone (unplugged, hung up): no further byte will come
};

class SerialLink {
 public:
  virtual ~SerialLink() = default;
  /// Opens the port `name` ("COM1" ... "COM4" or a device path) for reading
  /// and writing, not shared. False when it does not exist or is busy.
  virtual bool open(const std::string& name) = 0;
  /// Sets raw 8 data bits, no parity, one stop bit, `baud_rate`, no flow
  /// control, DTR and RTS raised. False when the port refuses the settings.
  virtual bool set_line_settings(int baud_rate) = 0;
  /// Writes all of `bytes`; returns when they are handed to the driver.
  /// Returns false only when the device has gone (a failed or short write
  /// otherwise goes unnoticed, as the exchange ignores it).
  virtual bool write(std::span<const std::uint8_t> bytes) = 0;
  /// Reads at most one byte without waiting.
  virtual ReadResult read_byte(std::uint8_t& byte) = 0;
  /// Waits (bounded) until the written bytes have left the port.
  virtual void drain() = 0;
  /// Closes the port; harmless when it is not open.
  virtual void close() = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  /// Sleeps `ms` milliseconds.
  virtual void sleep_ms(int ms) = 0;
};

/// What the exchange shows: the progress window, the one-message pump of the
/// sample stream and the final message box (caption kExchangeCaption, OK).
class ExchangeUi {
 public:
  virtual ~ExchangeUi() = default;
  /// Creates the progress window ("RS-232C Transferring" and a progress bar).
  virtual void create_progress_window() = 0;
  /// Progress bar range 0 ... `maximum`.
  virtual void set_progress_range(int maximum) = 0;
  virtual void set_progress_position(int position) = 0;
  virtual void close_progress_window() = 0;
  /// Dispatches at most one waiting message (called before each sample word).
  virtual void pump_one_message() = 0;
  /// Shows the message box with `text`.
  virtual void show_message(const std::string& text) = 0;
};

}  // namespace zrt
