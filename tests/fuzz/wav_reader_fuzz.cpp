// WAV reader (libsndfile on bytes in memory) over arbitrary bytes: the
// value-file property.
#include <cstddef>
#include <cstdint>

#include "value_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zrt::fuzz::fuzz_value_file(zrt::FileFormat::Wav, data, size);
}
