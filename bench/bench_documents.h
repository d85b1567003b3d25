#pragma once
// The benchmarks' full-length document: 131072 samples of a given wave.
#include <cstddef>
#include <memory>

#include "document/app_state.h"

// Fills `state` with an open document of every sample, 15 V, of `wave(i)`.
template <class Wave>
void fill_full_document(zrt::AppState& state, int sampling_frequency, Wave wave) {
  state.document_open = true;
  state.doc.amplitude_range = 15.0f;
  state.doc.sampling_frequency = sampling_frequency;
  state.doc.last_index = zrt::kMaxIndex;
  for (int i = 0; i <= zrt::kMaxIndex; ++i) state.doc.samples[static_cast<std::size_t>(i)] = wave(i);
}

template <class Wave>
std::unique_ptr<zrt::AppState> full_document(int sampling_frequency, Wave wave) {
  auto state = std::make_unique<zrt::AppState>();
  fill_full_document(*state, sampling_frequency, wave);
  return state;
}
