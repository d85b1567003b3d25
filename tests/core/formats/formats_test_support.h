#pragma once
// Helpers of the format tests: decoding that must succeed, and the values
// of a decoded file.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "formats/imported_values.h"

namespace zrt::test {

/// The decoded values, failing the test (with the reason) when refused.
inline ImportedValues decoded_or_fail(const DecodedFile& decoded) {
  EXPECT_TRUE(decoded.wave.has_value()) << decoded.error;
  return decoded.wave.value_or(ImportedValues{});
}

}  // namespace zrt::test
