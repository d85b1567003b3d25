// The formula path over arbitrary text: parse, then evaluate a short buffer
// (twice, to see the same codes), with the sanitizers watching muParser and
// our callbacks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formula/formula.h"
#include "fuzz_check.h"

using zrt::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view expression(reinterpret_cast<const char*>(data), size);
  constexpr int kCount = 16;
  std::vector<zrt::SampleCode> codes(kCount, 4000);  // 4000: never a code
  const zrt::FormulaOutcome outcome = zrt::generate_formula(expression, {1000, 10}, 1, codes);
  switch (outcome.status) {
    case zrt::FormulaStatus::Ok: {
      check(outcome.clamped >= 0 && outcome.clamped <= kCount);
      check(std::all_of(codes.begin(), codes.end(), [](int c) { return c >= -2047 && c <= 2047; }));
      std::vector<zrt::SampleCode> again(kCount, 4000);
      check(zrt::generate_formula(expression, {1000, 10}, 1, again).ok() && again == codes);
      break;
    }
    case zrt::FormulaStatus::Invalid:
      check(!outcome.message.empty() && outcome.position >= -1);
      check(std::all_of(codes.begin(), codes.end(), [](int c) { return c == 4000; }));
      break;
    case zrt::FormulaStatus::NotFinite:
      check(outcome.index >= 0 && outcome.index < kCount);
      check(std::all_of(codes.begin(), codes.end(), [](int c) { return c == 4000; }));
      break;
  }
  return 0;
}
