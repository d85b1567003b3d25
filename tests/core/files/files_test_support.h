#pragma once
// Helpers of the file tests: a temporary folder and a freshly reset document.
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "document/app_state.h"
#include "temp_folder.h"

namespace zrt::test {

/// A document as a new document window has it: all zero, saved 1, empty,
/// the start-up sampling frequency and amplitude range.
inline std::unique_ptr<Document> fresh_document() {
  auto doc = std::make_unique<Document>();
  doc->saved = true;
  doc->last_index = -1;
  doc->sampling_frequency = 9999000;
  doc->amplitude_range = 15.0f;
  return doc;
}

/// A document holding `codes` with the given header values.
inline std::unique_ptr<Document> document_with(std::initializer_list<int> codes, int hz = 9999000,
                                               float volts = 15.0f) {
  auto doc = fresh_document();
  doc->sampling_frequency = hz;
  doc->amplitude_range = volts;
  for (int code : codes) doc->samples[static_cast<std::size_t>(++doc->last_index)] = static_cast<SampleCode>(code);
  return doc;
}

}  // namespace zrt::test
