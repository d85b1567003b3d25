#include "formats/number_io.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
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
  // 17 significant digits (as %.17g writes them) over the whole range of
  // doubles, and the bit patterns themselves: subnormals, the largest.
  std::uniform_int_distribution<std::uint64_t> bits(0, 0x7FEFFFFFFFFFFFFFULL);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t b = bits(random);
    double v = 0;
    std::memcpy(&v, &b, sizeof v);
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, i % 2 ? "%.17g" : "%.17e", i % 4 < 2 ? v : -v);
    const std::string text(buffer, static_cast<std::size_t>(n));
    ASSERT_TRUE(same(parse_number_field(text), reference(text))) << text;
  }
  for (const char* text : {"0",
                           "-0",
                           ".5",
                           "5.",
                           "1e22",
                           "123456789012345e-22",
                           "9007199254740993",
                           "1e",
                           "-",
                           ".",
                           "1e-400",
                           "-1e-400",
                           "0e-400",
                           "0.0000e999",
                           "1e400",
                           "-1e309",
                           "1.7976931348623157e308",
                           "1.7976931348623159e308",
                           "4.9e-324",
                           "2.4703282292062327e-324",
                           "2.4703282292062328e-324",
                           "2.2250738585072011e-308",
                           "123456789012345678901234567890",
                           "0.000000000000000000000000000000000000001",
                           "00000000000000000000001.5",
                           "9007199254740992.5",
                           "9007199254740993.0000000000000000001",
                           "1e+",
                           "1e-",
                           "e5",
                           "1..2",
                           "inf",
                           "nan",
                           "-inf",
                           "1.5x",
                           "0x10",
                           "1,5"}) {
    EXPECT_TRUE(same(parse_number_field(text), reference(text))) << text;
  }
}

}  // namespace
}  // namespace zrt
