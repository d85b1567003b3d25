#pragma once
// How the tool names serial ports and the reasons a port cannot be opened.
#include <string>

namespace zrt::cli {

/// "COM2 (/dev/ttyUSB0)" for a COM name (any case) that maps to a device,
/// else the name as given.
std::string port_label(const std::string& name);

/// The error line for a port that could not be opened, with the system's
/// reason for `error` (an errno value) and, for a refused permission, what
/// to do about it. A COM name that maps to no device says so.
std::string open_failure_message(const std::string& name, int error);

/// 0 when the user may read and write `device`, else the errno that says why not.
int access_error(const std::string& device);

}  // namespace zrt::cli
