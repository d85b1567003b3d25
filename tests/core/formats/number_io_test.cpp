#include "formats/number_io.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace zrt {
namespace {

// from_chars alone on the whole text (after the one '+' a field may
// start with), as the reference.
std::optional<double> reference(std::string text) {
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool same(std::optional<double> a, std::optional<double> b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || std::memcmp(&*a, &*b, sizeof(double)) == 0;  // -0 and 0 differ
}

// Every text, fast path or not, reads as from_chars reads it: random decimal
// texts of every shape (long and short mantissas, points, exponents, signs,
// stray characters) and the shortest texts of random doubles and floats.
TEST(NumberFields, ReadExactlyAsFromChars) {
  std::mt19937 random(2024);
  const std::string alphabet = "0123456789000.eE-+x";
  std::uniform_int_distribution<std::size_t> length(1, 24), pick(0, alphabet.size() - 1);
  std::uniform_real_distribution<double> magnitude(-30, 30);
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    if (i % 3 == 0) {
      const std::size_t n = length(random);
      for (std::size_t k = 0; k < n; ++k) text += alphabet[pick(random)];
    } else {
      const double v = std::pow(10.0, magnitude(random)) * (random() % 2 ? 1 : -1);
      char buffer[64];
      const auto r = i % 3 == 1 ? std::to_chars(buffer, buffer + 64, v)
                                : std::to_chars(buffer, buffer + 64, static_cast<float>(v));
      text.assign(buffer, r.ptr);
    }
    ASSERT_TRUE(same(parse_number_field(text), reference(text))) << text;
  }
  for (const char* text : {"0", "-0", ".5", "5.", "1e22", "123456789012345e-22", "9007199254740993", "1e", "-", "."}) {
    EXPECT_TRUE(same(parse_number_field(text), reference(text))) << text;
  }
}

}  // namespace
}  // namespace zrt
