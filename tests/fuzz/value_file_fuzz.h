#pragma once
// The property the value-file readers (CSV, WAV, NumPy) must hold over arbitrary
// bytes: no crash; either a reason or at most 131072 finite values; the
// document it fills holds codes within their limits and survives its own
// format's write and read unchanged.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "formats/waveform_files.h"
#include "fuzz_check.h"

namespace zrt::fuzz {

inline int fuzz_value_file(FileFormat format, const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const DecodedFile decoded = decode_value_file(format, bytes);
  check(decoded.wave.has_value() == decoded.error.empty());
  if (!decoded.wave) return 0;
  check(!decoded.wave->values.empty() && decoded.wave->values.size() <= static_cast<std::size_t>(kBufferSize));
  for (const double v : decoded.wave->values) check(!std::isnan(v));
  auto state = std::make_unique<AppState>();
  check(read_document(*state, format, bytes).ok());
  const Document& doc = state->doc;
  check(doc.length() == static_cast<int>(decoded.wave->values.size()));
  for (int i = 0; i < doc.length(); ++i) {
    const int code = doc.samples[static_cast<std::size_t>(i)];
    check(code >= kMinCode && code <= kMaxCode);
  }
  // Written and read back (the scale comes back from the file or, for
  // NumPy, from the same start-up defaults): the same codes. Only a WAV file
  // may refuse the document, and only for a sampling frequency below 1 Hz.
  const auto written = document_bytes(format, doc);
  check(written.has_value() || (format == FileFormat::Wav && doc.sampling_frequency < 1));
  if (!written) return 0;
  auto again = std::make_unique<AppState>();
  check(read_document(*again, format, *written).ok());
  check(again->doc.length() == doc.length());
  check(std::equal(doc.samples.begin(), doc.samples.begin() + doc.length(), again->doc.samples.begin()));
  return 0;
}

}  // namespace zrt::fuzz
