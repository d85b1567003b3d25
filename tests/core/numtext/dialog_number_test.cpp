#include "numtext/dialog_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zrt {
namespace {

TEST(DialogNumber, FromValue) {
  struct Case {
    double value;
    DialogNumber expected;
  };
  const Case cases[] = {
      {15.0, {150, 2}},        {1.23456789, {123457, 1}}, {0.05, {5, -1}},   {-5, {-5, 1}},
      {-15, {-15, 2}},         {0.15, {15, 0}},           {40, {400, 2}},    {99.0, {990, 2}},
      {9.9999996, {100, 2}},   {1000, {10000, 4}},        {-500, {-500, 3}}, {0.000123, {123, -3}},
      {123456.7, {123457, 6}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dialog_number_from_value(c.value), c.expected) << c.value;
  }
  EXPECT_EQ(dialog_number_from_value(0).digits, 0);
}

TEST(DialogNumber, ToText) {
  struct Case {
    DialogNumber number;
    const char* expected;
  };
  const Case cases[] = {
      {{150, 2}, "15.0"},  {{1500, 2}, "15.0"}, {{123457, 1}, "1.2346"}, {{5, -1}, "0.05"}, {{-5, 1}, "-5.0"},
      {{-500, 1}, "-5.0"}, {{0, 0}, "0.0"},     {{0, -1}, "0.0"},        {{100, 1}, "1.0"}, {{50, 2}, "50.0"},
      {{4, -4}, "0.0"},    {{5, -3}, "0.0005"}, {{15, 7}, "1500000.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dialog_number_to_text(c.number), c.expected) << c.number.digits << "," << c.number.exponent;
  }
}

TEST(DialogNumber, ToValueIsExactForShortDecimals) {
  EXPECT_EQ(dialog_number_to_value({1500, 2}), 15.0f);
  EXPECT_EQ(dialog_number_to_value({15, 0}), 0.15f);
  EXPECT_EQ(dialog_number_to_value({-5, 1}), -5.0f);
  EXPECT_EQ(dialog_number_to_value({123457, 1}), 1.23457f);
  EXPECT_EQ(dialog_number_to_value({0, 7}), 0.0f);
  // Extreme exponents saturate instead of overflowing.
  EXPECT_EQ(dialog_number_to_value({5, -2147483647 - 1}), 0.0f);
  EXPECT_TRUE(std::isinf(dialog_number_to_value({5, 2147483647})));
}

TEST(DialogNumber, FromField) {
  struct Case {
    const char* text;
    bool valid;
    DialogNumber expected;
    bool percent;
  };
  const Case cases[] = {
      {"15", true, {15, 2}, false},     {"1.5", true, {15, 1}, false},     {"0.15", true, {15, 0}, false},
      {"0.015", true, {15, -1}, false}, {"15.0", true, {150, 2}, false},   {" 1 5", true, {15, 2}, false},
      {"007", true, {7, 1}, false},     {"0", true, {0, -1}, false},       {"50%", true, {50, 2}, true},
      {"5%x", true, {5, 1}, true},      {"-5", true, {-5, 1}, false},      {"+.5", true, {5, 0}, false},
      {"", false, {}, false},           {"1.2.3", false, {}, false},       {"+-1", false, {}, false},
      {"1a", false, {}, false},         {"12345678901", false, {}, false},
  };
  for (const auto& c : cases) {
    auto got = dialog_number_from_field(c.text);
    ASSERT_EQ(got.has_value(), c.valid) << c.text;
    if (!got) continue;
    EXPECT_EQ(got->number, c.expected) << c.text;
    EXPECT_EQ(got->percent, c.percent) << c.text;
  }
}

TEST(DialogNumber, FieldTextReadsBackTheSame) {
  for (const char* text : {"0.5", "15.0", "0.15", "1.2346", "20.0", "0.05", "-5.0"}) {
    auto read = dialog_number_from_field(text);
    ASSERT_TRUE(read) << text;
    EXPECT_EQ(dialog_number_to_text(read->number), text);
  }
}

}  // namespace
}  // namespace zrt
