#include "formats/number_io.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace zrt {
namespace {

// Clinger's fast path: a decimal of at most 15 significant digits and a
// power of ten up to 22 is one exactly representable integer times or over
// one exactly representable power, so one rounding gives the correctly
// rounded double, the same as from_chars. nullopt for anything else, which
// from_chars then reads (most texts written here take this path; from_chars
// costs several times more).
std::optional<double> fast_decimal(const char* p, const char* end) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  std::uint64_t mantissa = 0;
  int significant = 0;
  int exponent = 0;
  bool any_digit = false;
  auto take_digit = [&](char c, bool fraction) {
    any_digit = true;
    if (fraction) --exponent;
    if (significant == 0 && c == '0') return;
    mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
    ++significant;
  };
  while (p < end && *p >= '0' && *p <= '9' && significant <= 15) take_digit(*p++, false);
  if (p < end && *p == '.') {
    ++p;
    while (p < end && *p >= '0' && *p <= '9' && significant <= 15) take_digit(*p++, true);
  }
  if (!any_digit || significant > 15) return std::nullopt;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool down = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    int written = 0;
    int digits = 0;
    while (p < end && *p >= '0' && *p <= '9' && digits < 4) {
      written = written * 10 + (*p++ - '0');
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    exponent += down ? -written : written;
  }
  if (p != end) return std::nullopt;
  double value = static_cast<double>(mantissa);
  if (mantissa != 0) {
    if (exponent < -22 || exponent > 22) return std::nullopt;
    value = exponent < 0 ? value / kPowers[-exponent] : value * kPowers[exponent];
  }
  return negative ? -value : value;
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
  if (const auto fast = fast_decimal(first, last)) return fast;
  double value = 0;
  const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace zrt
