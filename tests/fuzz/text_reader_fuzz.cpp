// Text file reader over arbitrary bytes: no crash, the document stays within
// its limits, and its codes survive a native write and read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "files/native_file.h"
#include "files/text_file.h"
#include "fuzz_check.h"

using zrt::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto doc = std::make_unique<zrt::Document>();
  doc->saved = true;
  doc->last_index = -1;
  zrt::parse_text_file(bytes, *doc);
  check(doc->last_index >= -1 && doc->last_index <= zrt::kMaxIndex);
  for (int i = 0; i <= doc->last_index; ++i) {
    const int code = doc->samples[static_cast<std::size_t>(i)];
    check(code >= zrt::kMinCode && code <= zrt::kMaxCode);
    if (doc->amplitude_range == 0.0f) check(code == 0);
  }
  auto back = std::make_unique<zrt::Document>();
  back->last_index = -1;
  check(zrt::parse_native_file(zrt::native_file_bytes(*doc), *back));
  check(back->last_index == doc->last_index && back->samples == doc->samples);
  (void)zrt::text_file_bytes(*doc);
  return 0;
}
