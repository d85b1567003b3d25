#pragma once
// What every fuzz target uses to report a broken property: an abort, which
// libFuzzer records with the input that caused it.
#include <cstdlib>

namespace zrt::fuzz {

inline void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace zrt::fuzz
