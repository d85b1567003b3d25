// `zrt770 generate formula EXPR [length=N] [seed=K] ... -o OUT`, run as the real program.
#include <cstdio>
#include <string>
#include <vector>

#include "cli_test_support.h"

namespace zrt::test {
namespace {

class GenerateFormula : public CliTest {};

TEST_F(GenerateFormula, EqualsItsScript) {
  const ToolRun generated = run({"generate", "formula", "0.5*A*sin(2*pi*1k*t) + 0.1*A*rand()", "length=3000", "seed=9",
                                 "--sampling", "100000", "-o", "gen.dat"});
  ASSERT_EQ(generated.status, 0) << generated.err;
  EXPECT_TRUE(generated.err.empty()) << generated.err;
  const ToolRun scripted = run({"run", "-"},
                               "scale 100000 15.0\nnew\nformula \"0.5*A*sin(2*pi*1k*t) + 0.1*A*rand()\" "
                               "length=3000 seed=9\nselect-all\nsave-as script.dat\n");
  ASSERT_EQ(scripted.status, 0) << scripted.err;
  const std::string bytes = read_file(file("gen.dat"));
  EXPECT_EQ(bytes, read_file(file("script.dat")));
  const std::string header = "ZRT770 ARBITRARY : SAMPLING  = 100.0KHz,AMPLITUDE =  15.0 V,";
  ASSERT_EQ(bytes.size(), header.size() + 4 * 3000);
  EXPECT_EQ(bytes.substr(0, header.size()), header);

  // Without length= the remembered length of a fresh run: 10000.
  ASSERT_EQ(run({"generate", "formula", "A*x", "-o", "ramp.dat"}).status, 0);
  EXPECT_EQ(read_file(file("ramp.dat")).size(), header.size() + 4 * 10000);
}

TEST_F(GenerateFormula, ErrorsAreOneLineAndWriteNothing) {
  write_file(file("old.dat"), "previous");
  struct Case {
    std::string expression;
    int status;
    std::string says;
  } cases[] = {
      {"0.5*A*sin(2*pi*", 2, "formula: Unexpected end of expression at position 16"},
      {"A*z", 2, "formula: Unexpected token \"z\" found at position 2."},
      {"A/(i - 42)", 1, "formula: The value at index 42 is not finite."},
      {"", 2, "formula: The expression is empty."},
      {"x ? A", 2, "formula: If-then-else operator is missing an else clause (position 2)"},
  };
  for (const Case& c : cases) {
    const ToolRun r = run({"generate", "formula", c.expression, "-o", "old.dat"});
    EXPECT_EQ(r.status, c.status) << c.expression;
    expect_one_error_line(r, c.says);
    EXPECT_EQ(read_file(file("old.dat")), "previous") << c.expression;
  }
  const ToolRun limited = run({"generate", "formula", "2*A*x", "length=100", "-o", "lim.dat"});
  EXPECT_EQ(limited.status, 0);
  expect_one_error_line(limited, "formula: 49 samples limited to +-2047.");
}

TEST_F(GenerateFormula, TheWordAfterFormulaIsTheExpressionWhateverItBeginsWith) {
  ASSERT_EQ(run({"generate", "formula", "0-A/2*sin(2*pi*1k*t)", "length=64", "-o", "plain.dat"}).status, 0);
  const std::string expected = read_file(file("plain.dat"));
  const std::vector<std::vector<std::string>> spellings = {
      {"generate", "formula", "-A/2*sin(2*pi*1k*t)", "length=64", "-o", "minus.dat"},
      {"generate", "formula", "--", "-A/2*sin(2*pi*1k*t)", "length=64", "-o", "minus.dat"},
      {"generate", "-o", "minus.dat", "--sampling", "9999000", "formula", "-A/2*sin(2*pi*1k*t)", "length=64"},
  };
  for (const auto& words : spellings) {
    std::remove(file("minus.dat").c_str());
    const ToolRun r = run(words);
    EXPECT_EQ(r.status, 0) << words[2] << ": " << r.err;
    EXPECT_EQ(read_file(file("minus.dat")), expected) << words[2];
  }
  // --help stays help; a shape's own words are still checked as options.
  const ToolRun help = run({"generate", "formula", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: zrt770 generate"), std::string::npos);
  EXPECT_EQ(run({"generate", "sine", "-A", "-o", "s.dat"}).status, 2);
}

}  // namespace
}  // namespace zrt::test
