// Engineering number reader over arbitrary text, and the formatters over
// whatever value it gives: no crash, no undefined behaviour, bounded texts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/native_file.h"
#include "fuzz_check.h"
#include "numtext/number_text.h"

using zrt::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto value = zrt::parse_quantity(text);
  check(value.has_value() == !text.empty());
  if (!value) return 0;
  const float as_float = zrt::saturate_to_float(*value);
  for (auto style : {zrt::QuantityStyle::Seconds, zrt::QuantityStyle::Volt, zrt::QuantityStyle::Frequency,
                     zrt::QuantityStyle::Percent}) {
    for (int digits : {3, 4, 6}) {
      const std::string formatted = zrt::format_quantity(as_float, digits, style, text.substr(0, 16));
      check(!formatted.empty() && formatted.size() < 96);
    }
  }
  check(zrt::format_fixed_width(zrt::saturate_to_int(*value), 4).size() == 4);
  check(zrt::format_fixed_width(zrt::saturate_to_int(*value), 6).size() == 6);
  return 0;
}
