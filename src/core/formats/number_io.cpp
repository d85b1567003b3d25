#include "formats/number_io.h"

#include <fast_float/fast_float.h>

#include <cmath>
#include <system_error>

namespace zrt {
namespace {

// A nonzero digit before the exponent: a text that reads as zero without
// being zero is out of range (underflow), as from_chars has it.
bool has_nonzero_digit(const char* p, const char* end) {
  for (; p < end && *p != 'e' && *p != 'E'; ++p) {
    if (*p >= '1' && *p <= '9') return true;
  }
  return false;
}

}  // namespace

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
  // One pass over the digits, 17-digit fields too (Eisel-Lemire), rounded
  // as from_chars rounds; from_chars' out-of-range texts (overflow and
  // underflow) are refused as it refuses them.
  double value = 0;
  const auto [end, ec] = fast_float::from_chars(first, last, value, fast_float::chars_format::general);
  if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
  if (value == 0 && has_nonzero_digit(first, end)) return std::nullopt;
  return value;
}

}  // namespace zrt
