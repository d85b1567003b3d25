// NumPy reader over arbitrary bytes: no crash; either a reason or at most 131072
// finite values; the document it fills holds codes within their limits and
// survives its own format's write and read unchanged.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "formats/waveform_files.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const zrt::DecodedFile decoded = zrt::decode_value_file(zrt::FileFormat::Npy, bytes);
  check(decoded.wave.has_value() == decoded.error.empty());
  if (!decoded.wave) return 0;
  check(!decoded.wave->values.empty() && decoded.wave->values.size() <= static_cast<std::size_t>(zrt::kBufferSize));
  for (const double v : decoded.wave->values) check(!std::isnan(v));
  auto state = std::make_unique<zrt::AppState>();
  const zrt::ReadReport report = zrt::read_document(*state, zrt::FileFormat::Npy, bytes);
  check(report.ok());
  const zrt::Document& doc = state->doc;
  check(doc.length() == static_cast<int>(decoded.wave->values.size()));
  for (int i = 0; i < doc.length(); ++i) {
    const int code = doc.samples[static_cast<std::size_t>(i)];
    check(code >= zrt::kMinCode && code <= zrt::kMaxCode);
  }
  // Written and read back (the scale comes back from the file or, for
  // NumPy, from the same start-up defaults): the same codes.
  auto again = std::make_unique<zrt::AppState>();
  check(zrt::read_document(*again, zrt::FileFormat::Npy, *zrt::document_bytes(zrt::FileFormat::Npy, doc)).ok());
  check(again->doc.length() == doc.length());
  check(std::equal(doc.samples.begin(), doc.samples.begin() + doc.length(), again->doc.samples.begin()));
  return 0;
}
