#include "transfer/settings.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>

#include "files/atomic_file.h"

namespace zrt {

namespace {

constexpr std::size_t kLineLimit = 256;
constexpr int kLinesHandled = 4;

constexpr std::string_view kPortKey = "Com Port :";
constexpr std::string_view kBaudKey = "Baudrate :";
constexpr std::string_view kToolbarKey = "Toolbar :";
constexpr std::string_view kStatusBarKey = "StatusBar :";

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Decimal integer after optional blanks and sign; saturates instead of
// overflowing so that a long run of digits cannot wrap.
int read_leading_int(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && is_blank(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  long long value = 0;
  constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
  for (; pos < text.size() && is_digit(text[pos]); ++pos) {
    value = value * 10 + (text[pos] - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

void apply_line(std::string_view line, TransferSettings& settings) {
  struct Key {
    std::string_view text;
    int* number;  // or else
    bool* flag;   // any value but 0 sets it
  };
  const Key keys[] = {{kPortKey, &settings.port_index, nullptr},
                      {kBaudKey, &settings.baud_index, nullptr},
                      {kToolbarKey, nullptr, &settings.toolbar_visible},
                      {kStatusBarKey, nullptr, &settings.statusbar_visible}};
  for (const Key& key : keys) {
    const std::size_t at = line.find(key.text);
    if (at == std::string_view::npos) continue;
    const int value = read_leading_int(line.substr(at + key.text.size()));
    if (key.number) *key.number = value;
    if (key.flag) *key.flag = value != 0;
    return;
  }
}

// One line as the reader sees it: CRs dropped (the text ends at the first),
// LF ends it, at most kLineLimit bytes; the rest of a longer line is read as
// the next line, as a fixed line buffer would.
std::string_view next_line(std::string_view text, std::size_t& pos, bool& more) {
  std::size_t begin = pos;
  std::size_t text_end = std::string_view::npos;
  std::size_t taken = 0;
  while (pos < text.size() && taken < kLineLimit) {
    const char c = text[pos++];
    ++taken;
    if (c == '\n') {
      if (text_end == std::string_view::npos) text_end = pos - 1;
      more = pos < text.size();
      return text.substr(begin, text_end - begin);
    }
    if (c == '\r' && text_end == std::string_view::npos) text_end = pos - 1;
  }
  if (text_end == std::string_view::npos) text_end = pos;
  more = pos < text.size();
  return text.substr(begin, text_end - begin);
}

}  // namespace

std::string settings_file_text(const TransferSettings& settings) {
  std::string text;
  text += std::string(kPortKey) + std::to_string(settings.port_index) + "\r\n";
  text += std::string(kBaudKey) + std::to_string(settings.baud_index) + "\r\n";
  text += std::string(kToolbarKey) + (settings.toolbar_visible ? "1" : "0") + "\r\n";
  text += std::string(kStatusBarKey) + (settings.statusbar_visible ? "1" : "0") + "\r\n";
  return text;
}

void parse_settings_text(std::string_view text, TransferSettings& settings) {
  std::size_t pos = 0;
  int handled = 0;
  bool more = !text.empty();
  while (more && handled < kLinesHandled) {
    const std::string_view line = next_line(text, pos, more);
    if (line.empty()) continue;
    apply_line(line, settings);
    ++handled;
  }
  // An index outside its table would select no list entry and no port or
  // rate: fall back to the start-up choice.
  if (settings.port_index < 0 || settings.port_index >= static_cast<int>(kPortNames.size())) {
    settings.port_index = kStartupPortIndex;
  }
  if (settings.baud_index < 0 || settings.baud_index >= static_cast<int>(kBaudRates.size())) {
    settings.baud_index = kStartupBaudIndex;
  }
}

void read_settings_file(const std::string& path, TransferSettings& settings) {
  const auto text = read_regular_file(path, kSettingsReadLimit);
  if (text) parse_settings_text(*text, settings);
}

bool write_settings_file(const std::string& path, const TransferSettings& settings) {
  // Only a regular file (or none) is written: a named pipe without a reader
  // would hold the editor at Exit for good, and a device is no settings file.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return false;
  return write_file_atomically(path, settings_file_text(settings));
}

Rs232cDialogOpening open_rs232c_dialog(const AppState& state) {
  Rs232cDialogOpening opening;
  opening.port_selection = state.transfer.port_index;
  opening.baud_selection = state.transfer.baud_index;
  const int length = state.document_open ? state.doc.length() : 0;
  opening.data_length_text = std::to_string(static_cast<std::uint32_t>(length));
  return opening;
}

int read_data_length(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && is_blank(text[pos])) ++pos;
  std::uint64_t value = 0;
  bool digits = false;
  bool too_large = false;
  for (; pos < text.size() && is_digit(text[pos]); ++pos) {
    digits = true;
    value = value * 10 + static_cast<std::uint64_t>(text[pos] - '0');
    if (value > std::numeric_limits<std::uint32_t>::max()) {
      too_large = true;
      value = 0;
    }
  }
  while (pos < text.size() && is_blank(text[pos])) ++pos;
  std::uint32_t read = 0;
  if (digits && !too_large && pos == text.size()) read = static_cast<std::uint32_t>(value);
  // The field is read unsigned but limited with signed comparisons, so a
  // value above 2^31 - 1 counts as negative.
  const auto as_signed = static_cast<std::int32_t>(read);
  if (as_signed < kMinDataLength) return kMinDataLength;
  if (as_signed > kMaxDataLength) return kMaxDataLength;
  return as_signed;
}

void confirm_rs232c_dialog(AppState& state, int port_selection, int baud_selection, std::string_view data_length_text) {
  if (port_selection >= 0 && port_selection < static_cast<int>(kPortEntries.size())) {
    state.transfer.port_index = port_selection;
  }
  if (baud_selection >= 0 && baud_selection < static_cast<int>(kBaudEntries.size())) {
    state.transfer.baud_index = baud_selection;
  }
  state.transfer.data_length = read_data_length(data_length_text);
}

}  // namespace zrt
