#include "numtext/dialog_number.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zrt {

namespace {

constexpr int kSignificantDigits = 6;

int digit_count(long long m) {
  if (m < 0) m = -m;
  int count = 1;
  while (m >= 10) {
    m /= 10;
    ++count;
  }
  return count;
}

// 0.m x 10^e computed as m scaled by one power of ten, so that exact
// decimals such as (150, 2) give exactly 15 and (15, 0) the double nearest
// 0.15.
double pair_value(DialogNumber number) {
  if (number.digits == 0) return 0.0;
  // In 64 bits: an extreme exponent must not overflow the subtraction.
  const long long shift = static_cast<long long>(number.exponent) - digit_count(number.digits);
  const double m = number.digits;
  if (shift >= 0) return m * std::pow(10.0, static_cast<double>(shift));
  return m / std::pow(10.0, static_cast<double>(-shift));
}

}  // namespace

DialogNumber dialog_number_from_value(double value) {
  if (!std::isfinite(value)) return {0, -1};
  // "d.ddddde+XX": six significant digits rounded to the nearest, and the
  // decimal exponent.
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", kSignificantDigits - 1, std::fabs(value));
  std::string digits;
  for (const char* c = text; *c != 'e' && *c != '\0'; ++c) {
    if (*c >= '0' && *c <= '9') digits += *c;
  }
  const char* exponent_text = std::strchr(text, 'e');
  const int exponent = (exponent_text ? std::atoi(exponent_text + 1) : 0) + 1;
  if (digits.find_first_not_of('0') == std::string::npos) return {0, -1};

  // Trailing zeros go, but the digits before the point and the first one
  // after it stay; a minus sign takes one of those places, so -5 keeps one
  // digit and gives (-5, 1) where 5 gives (50, 1).
  const bool negative = value < 0;
  const int keep_places = (exponent > 0 ? exponent : 0) + 1;
  while (digits.size() > 1 && digits.back() == '0' &&
         static_cast<int>(digits.size()) + (negative ? 1 : 0) > keep_places) {
    digits.pop_back();
  }
  const int m = std::atoi(digits.c_str());
  return {negative ? -m : m, exponent};
}

std::string dialog_number_to_text(DialogNumber number) {
  const double value = pair_value(number);
  const int size = std::snprintf(nullptr, 0, "%.4f", value);
  std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.4f", value);
  while (text.size() >= 2 && text.back() == '0' && text[text.size() - 2] != '.') {
    text.pop_back();
  }
  return text;
}

float dialog_number_to_value(DialogNumber number) { return static_cast<float>(pair_value(number)); }

std::optional<FieldNumber> dialog_number_from_field(std::string_view text) {
  if (text.empty()) return std::nullopt;
  FieldNumber result;
  bool seen_point = false;
  bool seen_sign = false;
  bool negative = false;
  int digit_index = 0;   // digits read so far
  int point_index = -1;  // digits before the point
  int first_significant = -1;
  long long m = 0;
  for (char c : text) {
    if (c == ' ') continue;
    if (c == '%') {
      result.percent = true;
      break;
    }
    if (c == '.') {
      if (seen_point) return std::nullopt;
      seen_point = true;
      point_index = digit_index;
      continue;
    }
    if (c == '+' || c == '-') {
      if (seen_sign) return std::nullopt;
      seen_sign = true;
      negative = c == '-';
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    if (c != '0' && first_significant < 0) first_significant = digit_index;
    m = m * 10 + (c - '0');
    if (m > INT_MAX) return std::nullopt;  // more digits than the pair holds
    ++digit_index;
  }
  if (point_index < 0) point_index = digit_index;
  result.number.digits = static_cast<int>(negative ? -m : m);
  result.number.exponent = m == 0 ? -1 : point_index - first_significant;
  return result;
}

}  // namespace zrt
