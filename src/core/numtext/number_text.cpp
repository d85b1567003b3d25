// Unit-prefix quantities, fixed-width integer fields and engineering numbers.
#include "numtext/number_text.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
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
    case QuantityStyle::Percent: return 0;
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

namespace {

// A digit k places after the point is added as the digit divided by 10 k
// times, each division rounded, which is not the correctly rounded decimal
// that std::from_chars would give: the table holds exactly those quotients
// (constant evaluation rounds each division as the run-time division does),
// so the reading stays the same to the bit without dividing per digit.
constexpr int kTabledPoints = 24;
struct FractionTable {
  double part[kTabledPoints][10];
};
constexpr double divided_by_ten(int digit, int times) {
  double part = digit;
  for (int k = 0; k < times && part != 0.0; ++k) part /= 10.0;
  return part;
}
constexpr FractionTable make_fraction_table() {
  FractionTable table{};
  for (int points = 0; points < kTabledPoints; ++points) {
    for (int digit = 0; digit < 10; ++digit) table.part[points][digit] = divided_by_ten(digit, points);
  }
  return table;
}
constexpr FractionTable kFractions = make_fraction_table();

constexpr bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// The prefix letter's factor (1 for any other character from 'A' on).
double prefix_scale(unsigned char c) {
  switch (c) {
    case 'G':
    case 'g': return 1e9;
    case 'K':
    case 'k': return 1e3;
    case 'N':
    case 'n': return 1e-9;
    case 'P':
    case 'p': return 1e-12;
    case 'T':
    case 't': return 1e12;
    case 'U':
    case 'u': return 1e-6;
    case 'M': return 1e6;
    case 'm': return 1e-3;
    default: return 1.0;
  }
}

// The exponent digits from `p`: "+", blanks and points skipped, "-" makes
// it negative; capped where every double is 0 or infinite anyway, so the
// integer never overflows.
int read_exponent(const unsigned char* p, const unsigned char* end) {
  constexpr int kExponentCap = 100000;
  bool negative = false;
  int exponent = 0;
  for (; p < end; ++p) {
    const unsigned char c = *p;
    if (c == '+' || c == ' ' || c == '.') continue;
    if (c == '-') {
      negative = true;
      continue;
    }
    if (!is_digit(c)) break;
    exponent = exponent * 10 + (c - '0');
    if (exponent > kExponentCap) exponent = kExponentCap;
  }
  return negative ? -exponent : exponent;
}

}  // namespace

std::optional<double> parse_quantity(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();

  bool negative = false;
  for (; p < end && !is_digit(*p) && *p != '.'; ++p) {
    if (*p == '-') negative = true;
  }

  // Whole digits in an integer while it stays below 2^53, where result * 10
  // + digit in double is exact anyway; only the first point or other
  // character hands the value over.
  constexpr std::uint64_t kExactLimit = (std::uint64_t{1} << 53) / 10 - 1;
  std::uint64_t whole = 0;
  while (p < end && is_digit(*p) && whole < kExactLimit) whole = whole * 10 + (*p++ - '0');
  double result = static_cast<double>(whole);
  int points = 0;
  bool exponent_follows = false;
  for (; p < end; ++p) {
    const unsigned char c = *p;
    if (is_digit(c)) {
      const int digit = c - '0';
      if (points == 0) {
        result = result * 10.0 + digit;
      } else if (points < kTabledPoints) {
        result += kFractions.part[points][digit];
        ++points;
      } else {
        // Past about 330 divisions every digit is 0 in double: skip the work.
        constexpr int kVanishingPoints = 400;
        if (points < kVanishingPoints) {
          result += divided_by_ten(digit, points);
          ++points;
        }
      }
      continue;
    }
    if (c == ' ') continue;
    if (c == '.') {
      if (points < std::numeric_limits<int>::max()) ++points;
      continue;
    }
    if (c < 'A') break;
    if (c == 'E' || c == 'e') {
      exponent_follows = true;
    } else {
      result *= prefix_scale(c);
    }
    ++p;
    break;
  }

  if (exponent_follows) {
    const int exponent = read_exponent(p, end);
    for (int k = 0; k < (exponent < 0 ? -exponent : exponent); ++k) {
      if (result == 0.0 || std::isinf(result)) break;
      if (exponent < 0) {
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

namespace {

// Shortest round trip of the value's own type (a float's text is shorter
// than its double's).
template <typename T>
void append_shortest_of(std::string& out, T value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

}  // namespace

void append_shortest(std::string& out, double value) { append_shortest_of(out, value); }
void append_shortest(std::string& out, float value) { append_shortest_of(out, value); }

std::string shortest_float_text(float value) {
  std::string text;
  append_shortest(text, value);
  return text;
}

}  // namespace zrt
