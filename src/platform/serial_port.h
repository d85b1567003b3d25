#pragma once
// Serial devices on a POSIX system: the termios serial link behind the
// exchange, the mapping of COM1 ... COM4 to devices, pseudo-terminal pairs
// and the real clock.
#include <string>
#include <vector>

#include "transfer/serial_link.h"

namespace zrt {

/// A serial device opened with termios: raw 8N1 at the chosen rate, no flow
/// control, non-blocking one-byte reads. Writes wait (bounded) until the
/// driver takes the bytes. A device that hangs up or disappears (EIO, ENXIO,
/// EBADF, ENODEV) is reported as lost.
class TermiosSerialLink : public SerialLink {
 public:
  TermiosSerialLink() = default;
  ~TermiosSerialLink() override;
  TermiosSerialLink(const TermiosSerialLink&) = delete;
  TermiosSerialLink& operator=(const TermiosSerialLink&) = delete;

  /// `name` is COM1 ... COM4 (mapped by resolve_port_name) or a device path.
  /// Fails when the device is missing, not openable or locked by another
  /// program (an exclusive advisory lock is held while open).
  bool open(const std::string& name) override;
  /// Fails only when the device refuses the termios settings (not a
  /// terminal); DTR and RTS are raised where the device has modem lines.
  bool set_line_settings(int baud_rate) override;
  bool write(std::span<const std::uint8_t> bytes) override;
  ReadResult read_byte(std::uint8_t& byte) override;
  /// Waits until the output queue is empty, giving up after 2 s without
  /// progress.
  void drain() override;
  void close() override;

  bool is_open() const { return fd_ >= 0; }
  /// Why the last open failed: the errno of the refused open (EWOULDBLOCK
  /// when another program holds the device's lock), ENODEV for a COM name
  /// that maps to no device; 0 after a successful open.
  int open_error() const { return open_error_; }
  /// The open descriptor (-1 when closed), for the instrument simulator.
  int native_handle() const { return fd_; }

 private:
  int fd_ = -1;
  int open_error_ = 0;
  bool stalled_ = false;  // a write timed out: later writes do not wait again
};

/// The serial devices found: /dev/ttyUSB*, then /dev/ttyACM*, then
/// /dev/ttyS* (numeric order within each).
std::vector<std::string> list_serial_devices();

/// One entry of the COM port mapping.
struct PortMapping {
  std::string name;    // "COM1" ... "COM4"
  std::string device;  // the device path, empty when none is found
  std::string source;  // "ZRT770_COM1" when set by that variable, else "found" or "none"
};

/// COMn = the device named by the environment variable ZRT770_COMn when it
/// is set and not empty, else the n-th device found among /dev/ttyUSB*,
/// /dev/ttyACM*, /dev/ttyS* (in that order, numerically within each).
std::vector<PortMapping> list_port_mapping();

/// 1 ... 4 for the port names COM1 ... COM4 (any case), else 0.
int com_port_number(const std::string& name);

/// The device for a port name: COM1 ... COM4 (any case) through the mapping
/// (empty when unmapped); any other name is taken as a device path.
std::string resolve_port_name(const std::string& name);

/// A pseudo-terminal pair: `master` for the instrument side, `slave_path`
/// for the sender to open. The slave is left closed so that the master sees
/// the sender's hang-up. Both descriptors are -1 on failure.
struct PtyPair {
  int master = -1;
  std::string slave_path;
};
PtyPair open_pty_pair();

class RealClock : public Clock {
 public:
  void sleep_ms(int ms) override;
};

}  // namespace zrt
