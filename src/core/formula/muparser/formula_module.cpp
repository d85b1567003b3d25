// The formula module (zrt770-formula.so): formulas parsed by muParser into
// bytecode and run for every sample, behind formula/formula_module_api.h.
#include "formula/formula.h"
#include "formula/formula_module_api.h"
#include "modules/module_entry.h"

#include <muParserBase.h>
#include <muParserTemplateMagic.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace zrt {
namespace {

using mu::MathImpl;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_char(char c) { return is_digit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr const char* kNameChars = "0123456789_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Reads a number literal (digits, an optional point, an optional exponent;
// no sign: that is the unary operator's) without muParser's stream reader,
// which copies the rest of the expression for every number and follows the
// locale. A directly attached `n` (nano) is read here: the variable `n`
// would otherwise shadow a postfix operator of that name.
int read_number(const char* text, int* position, double* value) {
  const char* p = text;
  if (!is_digit(*p) && !(*p == '.' && is_digit(p[1]))) return 0;
  while (is_digit(*p)) ++p;
  if (*p == '.') {
    ++p;
    while (is_digit(*p)) ++p;
  }
  bool negative_exponent = false;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') {
      negative_exponent = *q == '-';
      ++q;
    }
    if (is_digit(*q)) {
      while (is_digit(*q)) ++q;
      p = q;
    }
  }
  double number = 0;
  const auto [end, error] = std::from_chars(text, p, number);
  if (end != p) return 0;
  if (error == std::errc::result_out_of_range) number = negative_exponent ? 0.0 : HUGE_VAL;
  if (*p == 'n' && !is_name_char(p[1])) {
    number *= 1e-9;
    ++p;
  }
  *value = number;
  *position += static_cast<int>(p - text);
  return 1;
}

double fraction(double p) { return p - std::floor(p); }

double sinc(double v) { return v == 0 ? 1.0 : std::sin(v) / v; }
double saw(double p) { return 2 * fraction(p) - 1; }
double tri(double p) { return 1 - 4 * std::abs(fraction(p) - 0.5); }
double gauss(double v) { return std::exp(-v * v / 2); }
double rect(double v) {
  if (std::isnan(v)) return v;
  const double a = std::abs(v);
  return a < 0.5 ? 1.0 : (a == 0.5 ? 0.5 : 0.0);
}
double step(double v) { return std::isnan(v) ? v : (v < 0 ? 0.0 : 1.0); }

double kilo(double v) { return v * 1e3; }
double mega(double v) { return v * 1e6; }
double milli(double v) { return v * 1e-3; }
double micro(double v) { return v * 1e-6; }
double pico(double v) { return v * 1e-12; }

std::uint64_t mix(std::uint64_t z) {  // splitmix64's finaliser
  z += 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

double unit_interval(std::uint64_t bits) { return static_cast<double>(bits >> 11) * 0x1.0p-53; }

// What the callbacks of one evaluation share. The random draws are a
// function of the seed, the sample's index and the call's order within the
// sample, so a sample never depends on which samples were evaluated before.
struct EvaluationContext {
  std::uint64_t seed = kDefaultFormulaSeed;
  int index = 0;            // the sample being evaluated
  std::uint64_t calls = 0;  // random draws made for it so far
  bool square_arguments_wrong = false;

  std::uint64_t next_bits() { return mix(mix(mix(seed) ^ static_cast<std::uint64_t>(index)) ^ calls++); }
};

double rand_uniform(void* data) { return unit_interval(static_cast<EvaluationContext*>(data)->next_bits()); }

double rand_normal(void* data) {
  const std::uint64_t bits = static_cast<EvaluationContext*>(data)->next_bits();
  const double u1 = unit_interval(mix(bits)) + 0x1.0p-53;  // (0, 1]: the logarithm stays finite
  const double u2 = unit_interval(bits);
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

// square(p) or square(p, duty): muParser checks no count of a function with
// a variable number of arguments, so a wrong count is flagged here and
// reported after the evaluation (muParser's own errors come from parsing).
double square(void* data, const double* args, int count) {
  if (count < 1 || count > 2) {
    static_cast<EvaluationContext*>(data)->square_arguments_wrong = true;
    return std::nan("");
  }
  const double duty = count == 2 ? args[1] : 50.0;
  if (std::isnan(args[0]) || std::isnan(duty)) return std::nan("");
  return fraction(args[0]) < duty / 100 ? 1.0 : -1.0;
}

// muParser's standard parser with the waveform functions, but with our own
// number reader registered first (mu::Parser registers its stream reader
// before anything else could run, so it would read the 4 of "4n" first).
class FormulaParser final : public mu::ParserBase {
 public:
  explicit FormulaParser(EvaluationContext& context) {
    AddValIdent(read_number);
    InitCharSets();
    InitFun();
    InitConst();
    InitOprt();
    DefineFun("sinc", sinc);
    DefineFun("saw", saw);
    DefineFun("tri", tri);
    DefineFun("rect", rect);
    DefineFun("step", step);
    DefineFun("gauss", gauss);
    DefineFunUserData("square", square, &context);
    DefineFunUserData("rand", rand_uniform, &context, false);
    DefineFunUserData("randn", rand_normal, &context, false);
    DefinePostfixOprt("k", kilo);
    DefinePostfixOprt("M", mega);
    DefinePostfixOprt("m", milli);
    DefinePostfixOprt("u", micro);
    DefinePostfixOprt("p", pico);
  }

  void InitCharSets() override {
    DefineNameChars(kNameChars);
    DefineOprtChars("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+-*^/?<>=#!$%&|~'_{}");
    DefineInfixOprtChars("/+-*^?<>=#!$%&|~'_");
  }

  // muParser's own functions, as mu::Parser defines them.
  void InitFun() override {
    using M = MathImpl<double>;
    DefineFun("sin", M::Sin);
    DefineFun("cos", M::Cos);
    DefineFun("tan", M::Tan);
    DefineFun("asin", M::ASin);
    DefineFun("acos", M::ACos);
    DefineFun("atan", M::ATan);
    DefineFun("atan2", M::ATan2);
    DefineFun("sinh", M::Sinh);
    DefineFun("cosh", M::Cosh);
    DefineFun("tanh", M::Tanh);
    DefineFun("asinh", M::ASinh);
    DefineFun("acosh", M::ACosh);
    DefineFun("atanh", M::ATanh);
    DefineFun("log2", M::Log2);
    DefineFun("log10", M::Log10);
    DefineFun("log", M::Log);
    DefineFun("ln", M::Log);
    DefineFun("exp", M::Exp);
    DefineFun("sqrt", M::Sqrt);
    DefineFun("sign", M::Sign);
    DefineFun("rint", M::Rint);
    DefineFun("abs", M::Abs);
    DefineFun("sum", M::Sum);
    DefineFun("avg", M::Avg);
    DefineFun("min", M::Min);
    DefineFun("max", M::Max);
  }

  void InitConst() override {
    DefineConst("_pi", std::numbers::pi);
    DefineConst("_e", std::numbers::e);
    DefineConst("pi", std::numbers::pi);
    DefineConst("e", std::numbers::e);
  }

  void InitOprt() override {
    DefineInfixOprt("-", MathImpl<double>::UnaryMinus);
    DefineInfixOprt("+", MathImpl<double>::UnaryPlus);
  }
};

bool is_blank(std::string_view text) {
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  }
  return true;
}

FormulaOutcome invalid(std::string message, int position) {
  FormulaOutcome outcome;
  outcome.status = FormulaStatus::Invalid;
  outcome.message = std::move(message);
  outcome.position = position;
  return outcome;
}

// Where a message that muParser gives without a place points: the `?`
// whose else branch is missing, else the end of the expression.
int place_of_unplaced_error(std::string_view expression, const mu::ParserError& error) {
  if (error.GetCode() == mu::ecMISSING_ELSE_CLAUSE) {
    std::vector<int> open;  // the `?` not yet answered by a `:`
    for (std::size_t k = 0; k < expression.size(); ++k) {
      if (expression[k] == '?') open.push_back(static_cast<int>(k));
      if (expression[k] == ':' && !open.empty()) open.pop_back();
    }
    if (!open.empty()) return open.front();
  }
  return static_cast<int>(expression.size());
}

// The first comma outside brackets: where a second value begins.
int first_outer_comma(std::string_view expression) {
  int depth = 0;
  for (std::size_t k = 0; k < expression.size(); ++k) {
    if (expression[k] == '(') ++depth;
    if (expression[k] == ')') --depth;
    if (expression[k] == ',' && depth <= 0) return static_cast<int>(k);
  }
  return static_cast<int>(expression.size());
}

// The first call of square with other than one or two arguments.
int first_wrong_square(std::string_view expression) {
  constexpr std::string_view kCall = "square(";
  for (std::size_t at = expression.find(kCall); at != std::string_view::npos; at = expression.find(kCall, at + 1)) {
    int depth = 0, commas = 0;
    bool empty = true;
    for (std::size_t k = at + kCall.size() - 1; k < expression.size(); ++k) {
      const char c = expression[k];
      if (c == '(') ++depth;
      if (c == ')' && --depth == 0) break;
      if (depth == 1 && c == ',') ++commas;
      if (depth >= 1 && c != '(' && c != ' ') empty = false;
    }
    if (commas > 1 || empty) return static_cast<int>(at);
  }
  return static_cast<int>(expression.size());
}

// One part of the buffer, evaluated with a parser of its own.
struct Chunk {
  int first = 0;
  int last = 0;  // one past
  FormulaOutcome outcome;
  bool square_arguments_wrong = false;
};

// Evaluates samples chunk.first ... chunk.last - 1 of `count`: muParser's
// bytecode run once per sample with the variables set to that sample.
// Not muParser's bulk mode: Debian's build runs it on OpenMP threads of its
// own choosing (a barrier over up to 16 threads, tens of milliseconds on a
// busy machine even for 8 samples), and it parses no bulk-mode callback
// without arguments, so rand() could not be one.
void evaluate_chunk(std::string_view expression, const FormulaScale& scale, std::uint64_t seed, int count,
                    std::span<double> volts, Chunk& chunk) {
  EvaluationContext context;
  context.seed = seed;
  try {
    FormulaParser parser(context);
    double index = 0, time = 0, phase = 0;
    parser.DefineVar("i", &index);
    parser.DefineVar("t", &time);
    parser.DefineVar("x", &phase);
    parser.DefineConst("n", count);
    parser.DefineConst("fs", scale.sampling_frequency);
    parser.DefineConst("A", scale.amplitude_range);
    parser.SetExpr(std::string(expression));
    for (int j = chunk.first; j < chunk.last; ++j) {
      index = j;
      time = scale.sampling_frequency != 0 ? j / scale.sampling_frequency : 0.0;
      phase = static_cast<double>(j) / count;
      context.index = j;
      context.calls = 0;
      volts[static_cast<std::size_t>(j)] = parser.Eval();
    }
    if (parser.GetNumResults() != 1) {
      const int comma = first_outer_comma(expression);
      chunk.outcome =
          invalid("The expression gives " + std::to_string(parser.GetNumResults()) +
                      " values separated by commas; one is expected (position " + std::to_string(comma) + ").",
                  comma);
    }
  } catch (const mu::ParserError& error) {
    const int position = error.GetPos() < 0 ? place_of_unplaced_error(expression, error) : error.GetPos();
    std::string message = error.GetMsg();
    // Some of muParser's messages ("Missing parenthesis") do not say where.
    if (message.find("position") == std::string::npos) {
      message += " (position " + std::to_string(position) + ")";
    }
    chunk.outcome = invalid(std::move(message), position);
  } catch (const std::bad_alloc&) {
    chunk.outcome = invalid("Not enough memory for the expression.", -1);
  } catch (const std::exception& error) {  // nothing may leave a helper thread
    chunk.outcome = invalid(error.what(), -1);
  }
  chunk.square_arguments_wrong = context.square_arguments_wrong;
}

// How many parts a buffer is evaluated in at once: one per core up to four,
// each of at least 16384 samples (a thread costs more than a few thousand).
int chunk_count(int count) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return std::clamp(count / 16384, 1, std::min(cores, 4));
}

}  // namespace

FormulaOutcome evaluate_with_muparser(std::string_view expression, const FormulaScale& scale, std::uint64_t seed,
                                      std::span<double> volts) {
  if (is_blank(expression)) return invalid("The expression is empty.", 0);
  if (volts.empty()) return {};
  const int count = static_cast<int>(volts.size());
  std::vector<Chunk> chunks(static_cast<std::size_t>(chunk_count(count)));
  for (std::size_t k = 0; k < chunks.size(); ++k) {
    chunks[k].first = static_cast<int>(static_cast<long long>(count) * static_cast<long long>(k) /
                                       static_cast<long long>(chunks.size()));
    chunks[k].last = static_cast<int>(static_cast<long long>(count) * static_cast<long long>(k + 1) /
                                      static_cast<long long>(chunks.size()));
  }
  {
    std::vector<std::jthread> helpers;
    for (std::size_t k = 1; k < chunks.size(); ++k) {
      try {
        helpers.emplace_back([&, k] { evaluate_chunk(expression, scale, seed, count, volts, chunks[k]); });
      } catch (const std::system_error&) {  // no thread to be had: this one does it
        evaluate_chunk(expression, scale, seed, count, volts, chunks[k]);
      }
    }
    evaluate_chunk(expression, scale, seed, count, volts, chunks[0]);
  }
  // Every part parsed the same expression, so the first part's error is the error.
  if (!chunks[0].outcome.ok()) return chunks[0].outcome;
  for (const Chunk& chunk : chunks) {
    if (chunk.square_arguments_wrong) {
      const int at = first_wrong_square(expression);
      return invalid(
          "square takes one or two arguments: square(p) or square(p, duty) (position " + std::to_string(at) + ").", at);
    }
  }
  for (int j = 0; j < count; ++j) {
    if (!std::isfinite(volts[static_cast<std::size_t>(j)])) {
      FormulaOutcome outcome;
      outcome.status = FormulaStatus::NotFinite;
      outcome.index = j;
      outcome.message = "The value at index " + std::to_string(j) + " is not finite.";
      return outcome;
    }
  }
  return {};
}

}  // namespace zrt

namespace {

// A copy of `text` from malloc, for the caller to release; null for none.
char* copied_message(const std::string& text) {
  if (text.empty()) return nullptr;
  auto* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out != nullptr) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

void evaluate(const char* expression, size_t length, double sampling_frequency, double amplitude_range, uint64_t seed,
              double* volts, size_t count, zrt770_formula_outcome* out) {
  zrt::FormulaOutcome outcome;
  try {
    outcome =
        zrt::evaluate_with_muparser({expression, length}, {sampling_frequency, amplitude_range}, seed, {volts, count});
  } catch (const std::bad_alloc&) {  // nothing may leave the module
    outcome.status = zrt::FormulaStatus::Invalid;
    outcome.message = "Not enough memory for the expression.";
  }
  out->status = outcome.status == zrt::FormulaStatus::Ok ? 0 : outcome.status == zrt::FormulaStatus::NotFinite ? 2 : 1;
  out->position = outcome.position;
  out->index = outcome.index;
  out->message = copied_message(outcome.message);
}

constexpr zrt770_formula_module kTable{ZRT770_FORMULA_MODULE_VERSION, evaluate, std::free};

}  // namespace

ZRT770_MODULE_ENTRY(formula, kTable)
