#include "port_messages.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "files/atomic_file.h"
#include "serial_port.h"

namespace zrt::cli {

namespace {

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The group that owns the device, for the permission hint ("dialout").
std::string owning_group(const std::string& device) {
  struct stat info {};
  if (::stat(device.c_str(), &info) != 0) return {};
  const group* owner = ::getgrgid(info.st_gid);
  return owner != nullptr && owner->gr_name != nullptr ? owner->gr_name : std::string();
}

}  // namespace

std::string port_label(const std::string& name) {
  const std::string device = resolve_port_name(name);
  if (device.empty() || device == name) return name;
  return upper(name) + " (" + device + ")";
}

std::string open_failure_message(const std::string& name, int error) {
  const std::string device = resolve_port_name(name);
  if (device.empty()) {
    const std::string com = upper(name);
    return com + ": no serial device is mapped to it (set ZRT770_" + com + " to a device; see 'zrt770 ports')";
  }
  if (error == EWOULDBLOCK) {
    return file_failure_text(port_label(name), FileAction::Open,
                             "in use by another program (it holds the device's lock)");
  }
  std::string message = file_failure_text(port_label(name), FileAction::Open, std::strerror(error));
  if (error == EACCES || error == EPERM) {
    const std::string group = owning_group(device);
    message += group.empty() || group == "root"
                   ? "; add your user to the group that owns the device, e.g. 'dialout', and log in again"
                   : "; add your user to the group that owns the device, '" + group + "', and log in again";
  }
  return message;
}

int access_error(const std::string& device) { return ::access(device.c_str(), R_OK | W_OK) == 0 ? 0 : errno; }

}  // namespace zrt::cli
