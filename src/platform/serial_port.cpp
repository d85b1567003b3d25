#include "serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <tuple>

namespace zrt {

namespace {

constexpr int kWriteWaitMs = 2000;
constexpr int kDrainStallMs = 2000;

bool is_loss(int error) { return error == EIO || error == ENXIO || error == EBADF || error == ENODEV; }

bool baud_constant(int baud_rate, speed_t& speed) {
  switch (baud_rate) {
    case 2400: speed = B2400; return true;
    case 4800: speed = B4800; return true;
    case 9600: speed = B9600; return true;
    case 19200: speed = B19200; return true;
    case 38400: speed = B38400; return true;
    case 57600: speed = B57600; return true;
    default: return false;
  }
}

// Raw bytes both ways: the sample stream carries every value 0x00 ... 0xFF,
// so no character may be translated, echoed or taken as flow control.
void make_raw_8n1(termios& tio) {
  tio.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
  tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CREAD | CLOCAL;
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
}

// Devices named like prefix + decimal number, in numeric order.
std::vector<std::string> devices_with_prefix(const std::string& prefix) {
  std::vector<std::pair<long, std::string>> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) continue;
    if (digits.size() > 9) continue;
    found.emplace_back(std::stol(digits), entry.path().string());
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  for (auto& f : found) paths.push_back(std::move(f.second));
  return paths;
}

}  // namespace

int com_port_number(const std::string& name) {
  if (name.size() != 4) return 0;
  if (std::toupper(static_cast<unsigned char>(name[0])) != 'C' ||
      std::toupper(static_cast<unsigned char>(name[1])) != 'O' ||
      std::toupper(static_cast<unsigned char>(name[2])) != 'M') {
    return 0;
  }
  return name[3] >= '1' && name[3] <= '4' ? name[3] - '0' : 0;
}

TermiosSerialLink::~TermiosSerialLink() { close(); }

bool TermiosSerialLink::open(const std::string& name) {
  close();
  const std::string device = resolve_port_name(name);
  if (device.empty()) {
    open_error_ = ENODEV;
    return false;
  }
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    open_error_ = errno;
    return false;
  }
  // The port is not shared: a second sender (or another program that locks
  // the device the same way) is refused while this one holds it.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    open_error_ = EWOULDBLOCK;
    ::close(fd);
    return false;
  }
  open_error_ = 0;
  fd_ = fd;
  stalled_ = false;
  return true;
}

bool TermiosSerialLink::set_line_settings(int baud_rate) {
  if (fd_ < 0) return false;
  speed_t speed = B0;
  if (!baud_constant(baud_rate, speed)) return false;
  termios tio{};
  if (::tcgetattr(fd_, &tio) != 0) return false;
  make_raw_8n1(tio);
  if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0) return false;
  if (::tcsetattr(fd_, TCSANOW, &tio) != 0) return false;
  // A pseudo-terminal has no modem lines and refuses this: that is no
  // failure of the line settings.
  int lines = TIOCM_DTR | TIOCM_RTS;
  (void)::ioctl(fd_, TIOCMBIS, &lines);
  return true;
}

bool TermiosSerialLink::write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      stalled_ = false;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && is_loss(errno)) return false;
    if (n < 0 && errno != EAGAIN) return true;  // a failed write goes unnoticed
    if (stalled_) return true;
    pollfd p{fd_, POLLOUT, 0};
    const int r = ::poll(&p, 1, kWriteWaitMs);
    if (r < 0 && errno == EINTR) continue;
    if (r > 0 && (p.revents & (POLLHUP | POLLNVAL)) != 0) return false;
    if (r <= 0) {
      // The far end takes nothing: drop the bytes (as a short write would)
      // and stop waiting for it, so the stream ends in bounded time.
      stalled_ = true;
      return true;
    }
  }
  return true;
}

ReadResult TermiosSerialLink::read_byte(std::uint8_t& byte) {
  if (fd_ < 0) return ReadResult::Lost;
  for (;;) {
    const ssize_t n = ::read(fd_, &byte, 1);
    if (n == 1) return ReadResult::Byte;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && is_loss(errno)) return ReadResult::Lost;
    if (n == 0) {
      // End of file on a terminal: it has hung up.
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return ReadResult::Lost;
    }
    return ReadResult::Nothing;
  }
}

void TermiosSerialLink::drain() {
  if (fd_ < 0) return;
  using SteadyClock = std::chrono::steady_clock;
  int last = -1;
  auto last_progress = SteadyClock::now();
  for (;;) {
    int queued = 0;
    if (::ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0) break;
    if (last < 0 || queued < last) {
      last = queued;
      last_progress = SteadyClock::now();
    } else if (SteadyClock::now() - last_progress > std::chrono::milliseconds(kDrainStallMs)) {
      return;  // nothing leaves the port: do not wait for ever
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The driver's queue is empty; only the last few bytes in the hardware
  // remain, so this returns at once.
  (void)::tcdrain(fd_);
}

void TermiosSerialLink::close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

std::vector<std::string> list_serial_devices() {
  std::vector<std::string> found;
  for (const char* prefix : {"ttyUSB", "ttyACM", "ttyS"}) {
    auto more = devices_with_prefix(prefix);
    found.insert(found.end(), more.begin(), more.end());
  }
  return found;
}

std::vector<PortMapping> list_port_mapping() {
  const std::vector<std::string> found = list_serial_devices();
  std::vector<PortMapping> mapping;
  for (int n = 1; n <= 4; ++n) {
    PortMapping entry;
    entry.name = "COM" + std::to_string(n);
    const std::string variable = "ZRT770_COM" + std::to_string(n);
    const char* value = std::getenv(variable.c_str());
    if (value != nullptr && *value != '\0') {
      entry.device = value;
      entry.source = variable;
    } else if (static_cast<std::size_t>(n) <= found.size()) {
      entry.device = found[static_cast<std::size_t>(n - 1)];
      entry.source = "found";
    } else {
      entry.source = "none";
    }
    mapping.push_back(std::move(entry));
  }
  return mapping;
}

std::string resolve_port_name(const std::string& name) {
  const int n = com_port_number(name);
  if (n == 0) return name;
  return list_port_mapping()[static_cast<std::size_t>(n - 1)].device;
}

PtyPair open_pty_pair() {
  int master = -1;
  int slave = -1;
  char name[256] = {};
  if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return {};
  termios tio{};
  if (::tcgetattr(slave, &tio) == 0) {
    make_raw_8n1(tio);
    (void)::tcsetattr(slave, TCSANOW, &tio);
  }
  ::close(slave);
  const int flags = ::fcntl(master, F_GETFL);
  (void)::fcntl(master, F_SETFL, flags | O_NONBLOCK);
  (void)::fcntl(master, F_SETFD, FD_CLOEXEC);
  return {master, name};
}

void RealClock::sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace zrt
