// Native file reader over arbitrary bytes: no crash, the document stays
// within its limits, and what was read writes and reads back to the same codes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "files/native_file.h"
#include "files/text_file.h"
#include "fuzz_check.h"

namespace {

using zrt::fuzz::check;

std::unique_ptr<zrt::Document> fresh_document() {
  auto doc = std::make_unique<zrt::Document>();
  doc->saved = true;
  doc->last_index = -1;
  doc->sampling_frequency = 9999000;
  doc->amplitude_range = 15.0f;
  return doc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto doc = fresh_document();
  if (!zrt::parse_native_file(bytes, *doc)) {
    check(doc->last_index == -1 && doc->sampling_frequency == 9999000 && doc->amplitude_range == 15.0f);
    return 0;
  }
  check(doc->last_index >= -1 && doc->last_index <= zrt::kMaxIndex);
  for (int i = 0; i <= doc->last_index; ++i) {
    const int code = doc->samples[static_cast<std::size_t>(i)];
    check(code >= zrt::kMinCode && code <= zrt::kMaxCode);
  }
  auto back = fresh_document();
  check(zrt::parse_native_file(zrt::native_file_bytes(*doc), *back));
  check(back->last_index == doc->last_index);
  check(back->samples == doc->samples);
  (void)zrt::text_file_bytes(*doc);
  return 0;
}
