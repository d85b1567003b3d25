// Settings file reader over arbitrary bytes: no crash, every index selects
// a list entry, every flag is 0 or 1, and what is written reads back equal.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "transfer/settings.h"

using zrt::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  bytes = bytes.substr(0, zrt::kSettingsReadLimit);  // as much as the file reader takes
  zrt::TransferSettings settings;
  zrt::parse_settings_text(bytes, settings);
  check(settings.port_index >= 0 && settings.port_index < static_cast<int>(zrt::kPortNames.size()));
  check(settings.baud_index >= 0 && settings.baud_index < static_cast<int>(zrt::kBaudRates.size()));
  zrt::TransferSettings back;
  zrt::parse_settings_text(zrt::settings_file_text(settings), back);
  check(back.port_index == settings.port_index && back.baud_index == settings.baud_index &&
        back.toolbar_visible == settings.toolbar_visible && back.statusbar_visible == settings.statusbar_visible);
  return 0;
}
