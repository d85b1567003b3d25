// Unit-prefix quantities, fixed-width integer fields and engineering numbers.
#include "numtext/number_text.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace zrt {
namespace {

struct StyleTable {
  const char* suffix[3];
  float first_divisor;
  bool sign_column;
};

constexpr StyleTable kSeconds{{" S", "mS", "uS"}, 1000.0f, false};
constexpr StyleTable kVolt{{" V", "mV", "uV"}, 100.0f, true};
constexpr StyleTable kFrequency{{"MHz", "KHz", " Hz"}, 1000.0f, false};
constexpr StyleTable kPercent{{"%", "%", "%"}, 100.0f, true};

const StyleTable* style_table(QuantityStyle style) {
  switch (style) {
    case QuantityStyle::Seconds: return &kSeconds;
    case QuantityStyle::Volt: return &kVolt;
    case QuantityStyle::Frequency: return &kFrequency;
    case QuantityStyle::Percent: return &kPercent;
  }
  return nullptr;
}

// Chooses the prefix (0, 1 or 2) and scales the value to it.
int choose_prefix(float& value, QuantityStyle style, std::string_view previous) {
  switch (style) {
    case QuantityStyle::Seconds:
      // A label series written through one buffer keeps the prefix of its first label.
      if (previous.find(" S") != std::string_view::npos) return 0;
      if (previous.find("mS") != std::string_view::npos) {
        value *= 1000.0f;
        return 1;
      }
      if (previous.find("uS") != std::string_view::npos) {
        value *= 1000.0f;
        value *= 1000.0f;
        return 2;
      }
      if (value >= 1.0f) return 0;
      value *= 1000.0f;
      if (value >= 1.0f) return 1;
      value *= 1000.0f;
      return 2;
    case QuantityStyle::Volt:
      if (value >= 1.0f) return 0;
      value *= 1000.0f;
      return 1;
    case QuantityStyle::Frequency:
      if (value >= 1000000.0f) {
        value /= 1000000.0f;
        return 0;
      }
      if (value >= 1000.0f) {
        value /= 1000.0f;
        return 1;
      }
      return 2;
    case QuantityStyle::Percent:
      return 0;
  }
  return 0;
}

// One digit position. A quotient above 9 only occurs for values outside the
// format; it is written as its whole decimal number so the text stays
// readable instead of turning into punctuation.
void append_quotient(std::string& out, int q) {
  if (q >= 0 && q <= 9) {
    out.push_back(static_cast<char>('0' + q));
  } else {
    out += std::to_string(q);
  }
}

}  // namespace

std::string format_quantity(float value, int digits, QuantityStyle style, std::string_view previous) {
  const StyleTable* table = style_table(style);
  if (table == nullptr) return {};
  std::string out;
  out.reserve(16);
  // The sign column exists only in the volt and percent styles. The other
  // styles are never given negative values by the product; a negative one
  // (an absurd header read from a file) still gets a "-" rather than digits
  // below "0".
  if (table->sign_column || value < 0.0f) {
    if (value < 0.0f) {
      out.push_back('-');
      value = -value;
    } else {
      out.push_back(' ');
    }
  }
  const std::size_t first_digit = out.size();
  const int prefix = choose_prefix(value, style, previous);

  float divisor = table->first_divisor;
  int written = 0;
  // The divisor reaches exactly 1 (1000 and 100 divide exactly in float), so
  // every pass from there on writes a digit and the loop ends.
  while (written < digits) {
    // The value and the divisor are stored in single precision, but each
    // expression is evaluated in double before it is stored: with float
    // intermediates the remainder of 1.5 - 1 - 5 x 0.1 rounds to exactly 0
    // and 1.5 s would show as "1.50001 S" instead of "1.50000 S".
    const int q = saturate_to_int((static_cast<double>(value) + 0.00001) / divisor);
    if (q != 0 || out.size() > first_digit) {
      append_quotient(out, q);
      value = static_cast<float>(static_cast<double>(value) - static_cast<double>(q) * divisor);
      ++written;
    }
    if (divisor == 1.0f) {
      if (out.size() == first_digit) {
        out.push_back('0');
        ++written;
      }
      if (written < digits) out.push_back('.');
    }
    divisor /= 10.0f;
  }
  out += table->suffix[prefix];
  return out;
}

std::string format_fixed_width(int value, int width, bool* nonzero) {
  if (width <= 0) {
    if (nonzero != nullptr) *nonzero = value != 0;
    return {};
  }
  if (width > 18) width = 18;
  long long p = 1;
  for (int i = 1; i < width; ++i) p *= 10;
  // Values outside 0 ... 10^width - 1 do not fit the field: saturate so the
  // field keeps its width and holds digits only.
  long long v = value;
  if (v < 0) v = 0;
  if (v > p * 10 - 1) v = p * 10 - 1;

  std::string out(static_cast<std::size_t>(width), ' ');
  bool digit_seen = false;
  for (int i = 0; i < width; ++i) {
    const long long q = v / p;
    if (q != 0 || digit_seen) {
      out[static_cast<std::size_t>(i)] = static_cast<char>('0' + q);
      digit_seen = true;
    }
    v %= p;
    p /= 10;
  }
  bool is_nonzero = true;
  if (out.back() == ' ') {
    out.back() = '0';
    is_nonzero = false;
  }
  if (nonzero != nullptr) *nonzero = is_nonzero;
  return out;
}

std::optional<double> parse_quantity(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  auto is_digit = [](unsigned char c) { return c >= '0' && c <= '9'; };

  bool negative = false;
  while (i < n && !is_digit(at(i)) && at(i) != '.') {
    if (at(i) == '-') negative = true;
    ++i;
  }

  double result = 0.0;
  int points = 0;
  bool exponent_follows = false;
  for (; i < n; ++i) {
    const unsigned char c = at(i);
    if (c == ' ') continue;
    if (c == '.') {
      if (points < std::numeric_limits<int>::max()) ++points;
      continue;
    }
    if (is_digit(c)) {
      const double digit = c - '0';
      if (points == 0) {
        result = result * 10.0 + digit;
      } else {
        // Past about 330 divisions every digit is 0 in double: skip the work.
        constexpr int kVanishingPoints = 400;
        if (points < kVanishingPoints) {
          double part = digit;
          for (int k = 0; k < points && part != 0.0; ++k) part /= 10.0;
          result += part;
          ++points;
        }
      }
      continue;
    }
    if (c < 'A') break;
    double scale = 1.0;
    switch (c) {
      case 'E': case 'e': exponent_follows = true; break;
      case 'G': case 'g': scale = 1e9; break;
      case 'K': case 'k': scale = 1e3; break;
      case 'N': case 'n': scale = 1e-9; break;
      case 'P': case 'p': scale = 1e-12; break;
      case 'T': case 't': scale = 1e12; break;
      case 'U': case 'u': scale = 1e-6; break;
      case 'M': scale = 1e6; break;
      case 'm': scale = 1e-3; break;
      default: break;
    }
    result *= scale;
    ++i;
    break;
  }

  if (exponent_follows) {
    bool exponent_negative = false;
    int exponent = 0;
    // Past this many powers of ten every double is 0 or infinite; capping the
    // count keeps the integer from overflowing.
    constexpr int kExponentCap = 100000;
    for (; i < n; ++i) {
      const unsigned char c = at(i);
      if (c == '+' || c == ' ' || c == '.') continue;
      if (c == '-') {
        exponent_negative = true;
        continue;
      }
      if (!is_digit(c)) break;
      exponent = exponent * 10 + (c - '0');
      if (exponent > kExponentCap) exponent = kExponentCap;
    }
    for (int k = 0; k < exponent; ++k) {
      if (result == 0.0 || std::isinf(result)) break;
      if (exponent_negative) {
        result /= 10.0;
      } else {
        result *= 10.0;
      }
    }
  }
  return negative ? -result : result;
}

int saturate_to_int(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

float saturate_to_float(double value) {
  if (std::isnan(value)) return 0.0f;
  if (value >= static_cast<double>(FLT_MAX)) return FLT_MAX;
  if (value <= -static_cast<double>(FLT_MAX)) return -FLT_MAX;
  return static_cast<float>(value);
}

}  // namespace zrt
