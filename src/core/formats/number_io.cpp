#include "formats/number_io.h"

#include <charconv>
#include <cmath>

namespace zrt {

std::optional<double> parse_number_field(std::string_view field, char decimal_mark) {
  auto trim = [](std::string_view& s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  };
  trim(field);
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
    field = field.substr(1, field.size() - 2);
    trim(field);
  }
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty() || field.size() > 64) return std::nullopt;
  char buffer[64];
  const char* first = field.data();
  const char* last = field.data() + field.size();
  if (decimal_mark != '.') {
    for (std::size_t i = 0; i < field.size(); ++i) {
      const char c = field[i];
      // A '.' in a decimal-comma number is a thousands mark or a mistake.
      if (c == '.') return std::nullopt;
      buffer[i] = c == decimal_mark ? '.' : c;
    }
    first = buffer;
    last = buffer + field.size();
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

void append_shortest(std::string& out, double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void append_shortest(std::string& out, float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

}  // namespace zrt
