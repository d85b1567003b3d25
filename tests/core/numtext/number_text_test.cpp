#include "numtext/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zrt {
namespace {

struct QuantityCase {
  float value;
  int digits;
  QuantityStyle style;
  const char* previous;
  const char* expected;
};

TEST(FormatQuantity, WritesTruncatedPrefixedText) {
  const QuantityCase cases[] = {
      {62500.0f, 4, QuantityStyle::Frequency, "", "62.50KHz"},
      {9999000.0f, 4, QuantityStyle::Frequency, "", "9.999MHz"},
      {100.0f, 4, QuantityStyle::Frequency, "", "100.0 Hz"},
      {1234.0f, 4, QuantityStyle::Frequency, "", "1.234KHz"},
      {1000.0f, 4, QuantityStyle::Frequency, "", "1.000KHz"},
      {999.0f, 4, QuantityStyle::Frequency, "", "999.0 Hz"},
      {15.0f, 3, QuantityStyle::Volt, "", " 15.0 V"},
      {0.15f, 3, QuantityStyle::Volt, "", " 150mV"},
      {7.49633f, 4, QuantityStyle::Volt, "", " 7.496 V"},
      {-7.49633f, 4, QuantityStyle::Volt, "", "-7.496 V"},
      {0.0f, 4, QuantityStyle::Volt, "", " 0.000mV"},
      {0.0073278f, 4, QuantityStyle::Volt, "", " 7.327mV"},
      {0.99999f, 4, QuantityStyle::Volt, "", " 999.9mV"},
      {1.0f, 4, QuantityStyle::Volt, "", " 1.000 V"},
      {0.0000005f, 3, QuantityStyle::Volt, "", " 0.00mV"},
      {15.0f, 4, QuantityStyle::Volt, "", " 15.00 V"},
      {1.5f, 6, QuantityStyle::Seconds, "", "1.50000 S"},
      {0.0000123f, 6, QuantityStyle::Seconds, "", "12.3000uS"},
      {0.001f, 6, QuantityStyle::Seconds, "", "1.00001mS"},
      {0.0005f, 4, QuantityStyle::Seconds, "", "500.0uS"},
      {0.0005f, 4, QuantityStyle::Seconds, "1.000mS", "0.500mS"},
      {0.0005f, 4, QuantityStyle::Seconds, "2.000 S", "0.000 S"},
      {0.5f, 4, QuantityStyle::Seconds, "1.000mS", "500.0mS"},
      {0.0005f, 4, QuantityStyle::Seconds, "1.000mS 2.000 S", "0.000 S"},
      {0.0000025f, 4, QuantityStyle::Seconds, "12.00uS", "2.500uS"},
      {50.0f, 4, QuantityStyle::Percent, "", " 50.00%"},
      {-12.5f, 4, QuantityStyle::Percent, "", "-12.50%"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_quantity(c.value, c.digits, c.style, c.previous), c.expected)
        << "value " << c.value << " digits " << c.digits << " previous '" << c.previous << "'";
  }
}

TEST(FormatQuantity, ValuesOutsideTheFormatStayDecimalText) {
  // Absurd headers read from a file reach the writers; the text must stay
  // digits (and read back) rather than punctuation or undefined behaviour.
  EXPECT_EQ(format_quantity(15000.0f, 3, QuantityStyle::Volt), " 15000 V");
  EXPECT_EQ(parse_quantity(format_quantity(15000.0f, 3, QuantityStyle::Volt)), 15000.0);
  EXPECT_EQ(format_quantity(-5.0f, 4, QuantityStyle::Frequency), "-5.000 Hz");
  const float absurd[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::max(), 1e30f};
  for (float v : absurd) {
    for (auto style : {QuantityStyle::Volt, QuantityStyle::Frequency, QuantityStyle::Seconds}) {
      const std::string text = format_quantity(v, 4, style);
      EXPECT_FALSE(text.empty());
      EXPECT_LT(text.size(), 64u) << text;
    }
  }
}

TEST(FormatFixedWidth, RightAlignsWithBlanks) {
  struct Case {
    int value;
    int width;
    const char* expected;
    bool nonzero;
  };
  const Case cases[] = {
      {7, 4, "   7", true},
      {2047, 4, "2047", true},
      {0, 4, "   0", false},
      {47, 4, "  47", true},
      {4094, 4, "4094", true},
      {0, 6, "     0", false},
      {131071, 6, "131071", true},
      {10000, 6, " 10000", true},
      {100, 4, " 100", true},
      // Outside the field's range: saturated, the width is kept.
      {-5, 4, "   0", false},
      {12345, 4, "9999", true},
  };
  for (const auto& c : cases) {
    bool nonzero = !c.nonzero;
    EXPECT_EQ(format_fixed_width(c.value, c.width, &nonzero), c.expected) << c.value;
    EXPECT_EQ(nonzero, c.nonzero) << c.value;
  }
}

TEST(ParseQuantity, ReadsEngineeringNumbers) {
  struct Case {
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {"9.999MHz", 9999000.0},
      {"62.50KHz", 62500.0},
      {" 7.496 V", 7.496},
      {"-500.0mV", -0.5},
      {"1.5e3", 1500.0},
      {"2E-3", 0.002},
      {"12k", 12000.0},
      {"3-", 3.0},
      {"1,5", 1.0},
      {"abc12", 12.0},
      {"1e3k", 1000.0},
      {"V", 0.0},
      {"--5", -5.0},
      {"5E", 5.0},
      {"1.2.3", 1.203},
      {" 15.0 V", 15.0},
      {"1 2", 12.0},
      {"2G", 2e9},
      {"3n", 3e-9},
      {"4p", 4e-12},
      {"5T", 5e12},
      {"6u", 6e-6},
      {"+7", 7.0},
      {"8e+2", 800.0},
      {"9x", 9.0},
      {"1e 2", 100.0},
      {".5", 0.5},
      {"-7.503 V", -7.503},
  };
  for (const auto& c : cases) {
    const auto value = parse_quantity(c.text);
    ASSERT_TRUE(value.has_value()) << c.text;
    EXPECT_NEAR(*value, c.expected, std::abs(c.expected) * 1e-12) << c.text;
  }
  EXPECT_FALSE(parse_quantity("").has_value());
}

TEST(ParseQuantity, HeaderValuesTruncateToTheWrittenInteger) {
  // The reader truncates the sampling frequency toward zero, so the parsed
  // double must not fall a hair below the written value.
  const int frequencies[] = {9999000, 62500, 100, 1234, 1000, 999, 1, 9999, 99990000};
  for (int hz : frequencies) {
    const std::string text = format_quantity(static_cast<float>(hz), 4, QuantityStyle::Frequency);
    const double back = *parse_quantity(text);
    EXPECT_EQ(static_cast<int>(back), hz) << text;
  }
}

TEST(ParseQuantity, AbsurdTextsStayFinite) {
  EXPECT_EQ(parse_quantity("1e999999999999999999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(parse_quantity("1e-999999999999999999"), 0.0);
  EXPECT_EQ(parse_quantity(std::string(400, '9') + "e-400"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(parse_quantity("0e999999"), 0.0);
}

TEST(ShortestFloatText, ReadsBackAsTheSameFloat) {
  const std::pair<float, const char*> cases[] = {
      {15.0f, "15"}, {0.15f, "0.15"}, {1.5f, "1.5"}, {0.0f, "0"}, {7.35f, "7.35"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(shortest_float_text(value), text);
}

}  // namespace
}  // namespace zrt
