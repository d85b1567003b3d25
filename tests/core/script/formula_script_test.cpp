// The script word `formula EXPR [length=N] [seed=K]`.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "script/script.h"

namespace zrt::script {
namespace {

struct ScriptResult {
  int status;
  std::string out;
  std::string err;
};

ScriptResult run(AppState& state, const std::string& text) {
  std::istringstream in(text);
  std::ostringstream out, err;
  const int status = run_script(state, in, "s.zrt", out, err);
  return {status, out.str(), err.str()};
}

TEST(FormulaScript, FillsTheStandardBufferAndInsertsOnTheNextSelection) {
  auto state = std::make_unique<AppState>();
  const ScriptResult r = run(*state,
                             "new\n"
                             "formula \"A * (2*x - 1)\" length=200\n"
                             "status\n"
                             "select 0 0\n"
                             "status\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::istringstream lines(r.out);
  std::string before, after;
  std::getline(lines, before);
  std::getline(lines, after);
  EXPECT_NE(before.find(" last=-1 "), std::string::npos) << before;
  EXPECT_NE(before.find(" pending=51 "), std::string::npos) << before;  // the insertion of Wave Forms
  EXPECT_NE(before.find(" standard=200 "), std::string::npos) << before;
  EXPECT_NE(after.find(" pending=0 "), std::string::npos) << after;
  EXPECT_NE(after.find(" last=199 "), std::string::npos) << after;
  EXPECT_EQ(state->doc.samples[0], -2047);
  EXPECT_EQ(state->doc.samples[100], 0);
  EXPECT_EQ(state->doc.samples[150], 1024);  // 0.5 x 2047 = 1023.5, away from zero
  EXPECT_EQ(state->formula.expression, "A * (2*x - 1)");
  EXPECT_EQ(state->formula.length, 200);
}

TEST(FormulaScript, LengthDefaultsToTheRememberedOneAndSeedChoosesTheDraws) {
  auto state = std::make_unique<AppState>();
  ASSERT_EQ(run(*state, "new\nformula rand() length=50\nselect-all\n").status, 0);
  const SampleCode first = state->doc.samples[7];
  ASSERT_EQ(run(*state, "formula rand()\nselect 0 0\n").status, 0);
  EXPECT_EQ(state->standard_length, 50);
  EXPECT_EQ(state->doc.samples[7], first);  // seed 1 each time
  ASSERT_EQ(run(*state, "formula rand() seed=2\nselect 0 0\n").status, 0);
  EXPECT_NE(state->doc.samples[7], first);
}

TEST(FormulaScript, ErrorsAndWarnings) {
  struct Case {
    const char* line;
    int status;
    const char* err;  // the line on standard error, after "zrt770: s.zrt:2: "
  } cases[] = {
      {"formula sin(", 2, "formula: Unexpected end of expression at position 5"},
      {"formula \"y + 1\"", 2, "formula: Unexpected token \"y\" found at position 0."},
      {"formula \"\"", 2, "formula: The expression is empty."},
      {"formula 1/(i-3)", 1, "formula: The value at index 3 is not finite."},
      {"formula x seed=-1", 2, "formula: seed '-1' is no whole number 0 ... 18446744073709551615"},
      {"formula x cycles=2", 2, "formula: expected length=N or seed=K, got 'cycles=2'"},
      {"formula \"sin(2*x\"", 2, "formula: Missing parenthesis (position 8)"},
      {"formula 3*A length=10", 0, "formula: 10 samples limited to +-2047."},
      {"formula 0 length=5", 0, "formula: length '5' read as 8"},
  };
  for (const Case& c : cases) {
    auto state = std::make_unique<AppState>();
    const ScriptResult r = run(*state, std::string("new\n") + c.line + "\nselect-all\n");
    EXPECT_EQ(r.status, c.status) << c.line;
    EXPECT_EQ(r.err, std::string("zrt770: s.zrt:2: ") + c.err + "\n") << c.line;
    if (c.status != 0) {
      EXPECT_EQ(state->pending_math, 0) << c.line;
      EXPECT_EQ(state->standard_length, 10000) << c.line;
    }
  }
}

TEST(FormulaScript, WithoutADocumentNothingHappens) {
  auto state = std::make_unique<AppState>();
  const ScriptResult r = run(*state, "formula \"A*x\" length=100\nstatus\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find(" pending=0 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" standard=10000 "), std::string::npos) << r.out;
}

}  // namespace
}  // namespace zrt::script
