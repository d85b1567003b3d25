// Formula evaluation: the variables, the functions and suffixes, the codes,
// the random draws and the errors.
#include "formula/formula.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace zrt {
namespace {

constexpr FormulaScale kScale{1000, 10};  // 1 kHz, 10 V

std::vector<double> volts_of(const std::string& expression, int count, std::uint64_t seed = 1) {
  std::vector<double> volts(static_cast<std::size_t>(count));
  const FormulaOutcome outcome = evaluate_formula_volts(expression, kScale, seed, volts);
  EXPECT_TRUE(outcome.ok()) << expression << ": " << outcome.message;
  return volts;
}

TEST(Formula, VariablesFunctionsAndSuffixesAtOneSample) {
  // Each expression at index 3 of 8 samples, 1 kHz, 10 V.
  struct Case {
    const char* expression;
    double expected;
  } cases[] = {
      {"t", 0.003},
      {"i", 3},
      {"n", 8},
      {"x", 0.375},
      {"fs", 1000},
      {"A", 10},
      {"pi", std::numbers::pi},
      {"e", std::numbers::e},
      {"sinc(0)", 1},
      {"sinc(pi/2)", 2 / std::numbers::pi},
      {"square(0.1)", 1},
      {"square(0.6)", -1},
      {"square(1.2, 25)", 1},
      {"square(1.3, 25)", -1},
      {"square(-0.9, 25)", 1},
      {"saw(0)", -1},
      {"saw(0.25)", -0.5},
      {"saw(1.75)", 0.5},
      {"tri(0)", -1},
      {"tri(0.5)", 1},
      {"tri(0.25)", 0},
      {"tri(-0.25)", 0},
      {"rect(0.4)", 1},
      {"rect(0.5)", 0.5},
      {"rect(-0.5)", 0.5},
      {"rect(0.6)", 0},
      {"step(-0.1)", 0},
      {"step(0)", 1},
      {"gauss(0)", 1},
      {"gauss(2)", std::exp(-2.0)},
      {"1k", 1e3},
      {"2.5M", 2.5e6},
      {"10m", 10e-3},
      {"3u", 3e-6},
      {"4n", 4e-9},
      {"5p", 5e-12},
      {"(1+2)k", 3e3},
      {"2*4n*n", 64e-9},
      {"1.5e3", 1500},
      {".5", 0.5},
      {"log(e)", 1},
      {"ln(e^2)", 2},
      {"log10(1000)", 3},
      {"log2(8)", 3},
      {"sqrt(16)", 4},
      {"abs(-2)", 2},
      {"sign(-3)", -1},
      {"rint(2.5)", 3},
      {"min(4, i, 5)", 3},
      {"max(1, i)", 3},
      {"sum(1, 2, i)", 6},
      {"avg(1, i)", 2},
      {"i > 2 ? 7 : 8", 7},
      {"i < 2 && 1 || 5 == 5", 1},
      {"atan2(1, 1)", std::numbers::pi / 4},
      {"cosh(0)", 1},
      {"_pi", std::numbers::pi},
  };
  for (const Case& c : cases) {
    const std::vector<double> v = volts_of(c.expression, 8);
    EXPECT_DOUBLE_EQ(v[3], c.expected) << c.expression;
  }
}

TEST(Formula, NearestCodeRoundsHalvesAwayFromZeroAndLimits) {
  struct Case {
    double volts;
    double range;
    int code;
    bool clamped;
  } cases[] = {
      {0, 10, 0, false},
      {10, 10, 2047, false},
      {-10, 10, -2047, false},
      {10.0 / 4094, 10, 1, false},  // exactly half a code
      {-10.0 / 4094, 10, -1, false},
      {10.0 * 0.49 / 2047, 10, 0, false},
      {10.0 * 2047.4 / 2047, 10, 2047, false},
      {10.0 * 2047.6 / 2047, 10, 2047, true},
      {-30, 10, -2047, true},
      {1e300, 10, 2047, true},
      {5, 0, 0, false},
  };
  for (const Case& c : cases) {
    bool clamped = !c.clamped;
    EXPECT_EQ(nearest_code(c.volts, c.range, clamped), c.code) << c.volts;
    EXPECT_EQ(clamped, c.clamped) << c.volts;
  }
}

TEST(Formula, GenerateWritesCodesAndCountsTheLimitedOnes) {
  std::vector<SampleCode> codes(8, 99);
  // -2A ... 1.5A in steps of A/2: the two lowest and the highest are limited.
  const FormulaOutcome outcome = generate_formula("4*A*(x - 0.5)", {1000, 10}, 1, codes);
  ASSERT_TRUE(outcome.ok()) << outcome.message;
  EXPECT_EQ(outcome.clamped, 3);
  EXPECT_EQ(codes, (std::vector<SampleCode>{-2047, -2047, -2047, -1024, 0, 1024, 2047, 2047}));
}

TEST(Formula, RandomDrawsAreSeededAndIndependentOfTheLength) {
  const std::vector<double> a = volts_of("rand()", 131072);
  EXPECT_EQ(a, volts_of("rand()", 131072));
  EXPECT_NE(a, volts_of("rand()", 131072, 2));
  // The first samples of a short buffer are those of a long one (the
  // preview and the insertion agree), and two draws of one sample differ.
  const std::vector<double> short_run = volts_of("rand()", 100);
  EXPECT_TRUE(std::equal(short_run.begin(), short_run.end(), a.begin()));
  double sum = 0, lowest = 1, highest = 0;
  for (double v : a) {
    sum += v;
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_GE(lowest, 0.0);
  EXPECT_LT(highest, 1.0);
  EXPECT_NEAR(sum / static_cast<double>(a.size()), 0.5, 0.005);
  const std::vector<double> difference = volts_of("rand() - rand()", 1000);
  EXPECT_GT(std::count_if(difference.begin(), difference.end(), [](double v) { return v != 0; }), 990);

  const std::vector<double> normal = volts_of("randn()", 131072, 7);
  double mean = 0, square = 0;
  for (double v : normal) {
    mean += v;
    square += v * v;
  }
  mean /= static_cast<double>(normal.size());
  EXPECT_NEAR(mean, 0, 0.01);
  EXPECT_NEAR(std::sqrt(square / static_cast<double>(normal.size()) - mean * mean), 1, 0.01);
}

TEST(Formula, ALongBufferSplitIntoPartsMatchesAShortOneOfOnePart) {
  // Without x and n a sample does not depend on the length; a full buffer
  // is evaluated in parts on several threads, 10000 samples in one.
  const std::string formula = "0.5*A*sin(2*pi*50*t)*exp(-i/5000) + square(i/300, 30) + randn()";
  const std::vector<double> whole = volts_of(formula, 131072);
  const std::vector<double> start = volts_of(formula, 10000);
  EXPECT_TRUE(std::equal(start.begin(), start.end(), whole.begin()));
  const std::vector<double> tail = volts_of("i", 131072);
  for (std::size_t j = 0; j < tail.size(); j += 997) EXPECT_EQ(tail[j], static_cast<double>(j));
}

TEST(Formula, ErrorsSayWhatAndWhere) {
  struct Case {
    std::string expression;
    FormulaStatus status;
    int position;
    int index;
    const char* says;
  } cases[] = {
      {"sin(2*pi*x", FormulaStatus::Invalid, 11, -1, "Missing parenthesis (position 11)"},
      {"2*pi*/x", FormulaStatus::Invalid, 5, -1, "position 5"},
      {"y + 1", FormulaStatus::Invalid, 0, -1, "\"y\""},
      {"2*sin(x) + foo(3)", FormulaStatus::Invalid, 11, -1, "\"foo\""},
      {"", FormulaStatus::Invalid, 0, -1, "empty"},
      {" \t ", FormulaStatus::Invalid, 0, -1, "empty"},
      {"1, 2", FormulaStatus::Invalid, 1, -1, "one is expected (position 1)"},
      {"square(x, 1, 2)", FormulaStatus::Invalid, 0, -1, "square"},
      {"x + square(x) + square(x, max(1, 2), 3)", FormulaStatus::Invalid, 16, -1, "(position 16)"},
      // The else branch is missing: the place is the `?` that lacks it.
      {"x ? A", FormulaStatus::Invalid, 2, -1, "else clause (position 2)"},
      {"x > 0 ? (x < 1 ? 1 : 2)", FormulaStatus::Invalid, 6, -1, "(position 6)"},
      {"1/(i - 5)", FormulaStatus::NotFinite, -1, 5, "index 5"},
      {"ln(x - 0.5)", FormulaStatus::NotFinite, -1, 0, "index 0"},
      {"i < 6 ? 1 : sqrt(-1)", FormulaStatus::NotFinite, -1, 6, "index 6"},
      {"1e999 * x", FormulaStatus::NotFinite, -1, 0, "index 0"},
  };
  for (const Case& c : cases) {
    std::vector<SampleCode> codes(8, 77);
    const FormulaOutcome outcome = generate_formula(c.expression, kScale, 1, codes);
    EXPECT_EQ(outcome.status, c.status) << c.expression;
    EXPECT_EQ(outcome.position, c.position) << c.expression;
    EXPECT_EQ(outcome.index, c.index) << c.expression;
    EXPECT_NE(outcome.message.find(c.says), std::string::npos) << c.expression << ": " << outcome.message;
    EXPECT_EQ(codes, std::vector<SampleCode>(8, 77)) << "nothing is generated: " << c.expression;
  }
}

TEST(Formula, AnExpressionOf64KiBIsRefusedWithAMessage) {
  std::string expression = "x";
  while (expression.size() < 65536) expression += "+x";
  std::vector<SampleCode> codes(8, 5);
  const FormulaOutcome outcome = generate_formula(expression, kScale, 1, codes);
  EXPECT_EQ(outcome.status, FormulaStatus::Invalid);
  EXPECT_FALSE(outcome.message.empty());
  EXPECT_EQ(codes, std::vector<SampleCode>(8, 5));
}

}  // namespace
}  // namespace zrt
