// `zrt770 ports [--json]`: the devices COM1 ... COM4 map to and the other
// serial devices found, with whether the user may open each.
#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

#include "cli_common.h"
#include "port_messages.h"
#include "serial_port.h"

namespace zrt::cli {

namespace {

struct PortLine {
  std::string name;    // COM1 ... COM4, empty for another device found
  std::string device;  // empty when the COM name maps to none
  std::string source;  // ZRT770_COMn, found, none
  int error = 0;       // access_error of the device
};

std::vector<PortLine> port_lines() {
  std::vector<PortLine> lines;
  std::vector<std::string> mapped;
  for (const PortMapping& m : list_port_mapping()) {
    lines.push_back({m.name, m.device, m.source, m.device.empty() ? 0 : access_error(m.device)});
    mapped.push_back(m.device);
  }
  for (const std::string& device : list_serial_devices()) {
    if (std::find(mapped.begin(), mapped.end(), device) == mapped.end()) {
      lines.push_back({"", device, "found", access_error(device)});
    }
  }
  return lines;
}

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void print_text(const std::vector<PortLine>& lines) {
  for (const PortLine& l : lines) {
    std::cout << (l.name.empty() ? "other" : l.name) << ": ";
    if (l.device.empty()) {
      std::cout << "no device (set "
                << "ZRT770_" << l.name << ")\n";
      continue;
    }
    std::cout << l.device;
    if (l.source.rfind("ZRT770_", 0) == 0) std::cout << " (from " << l.source << ")";
    std::cout << (l.error == 0 ? ", may be opened" : ", cannot be opened: " + std::string(std::strerror(l.error)))
              << '\n';
  }
}

void print_json(const std::vector<PortLine>& lines) {
  std::cout << "{\"ports\": [";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const PortLine& l = lines[i];
    std::cout << (i == 0 ? "" : ", ") << "{\"name\": " << (l.name.empty() ? "null" : json_string(l.name))
              << ", \"device\": " << (l.device.empty() ? "null" : json_string(l.device))
              << ", \"source\": " << json_string(l.source)
              << ", \"may_open\": " << (!l.device.empty() && l.error == 0 ? "true" : "false")
              << ", \"reason\": " << (l.device.empty() || l.error == 0 ? "null" : json_string(std::strerror(l.error)))
              << '}';
  }
  std::cout << "]}\n";
}

}  // namespace

void add_ports_command(CLI::App& app, int& exit_code) {
  auto* sub = app.add_subcommand("ports", "List the serial devices COM1 ... COM4 map to and the others found");
  auto json = std::make_shared<bool>(false);
  sub->add_flag("--json", *json, "Print one JSON object");
  sub->callback([&exit_code, json] {
    const auto lines = port_lines();
    if (*json) {
      print_json(lines);
    } else {
      print_text(lines);
    }
    exit_code = kExitOk;
  });
}

}  // namespace zrt::cli
