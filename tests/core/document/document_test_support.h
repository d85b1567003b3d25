#pragma once
// Helpers of the document tests: an application state with an open document
// holding given codes, and the codes read back.
#include <initializer_list>
#include <memory>
#include <vector>

#include "document/app_state.h"
#include "document/document.h"
#include "document/math_ops.h"

namespace zrt::test {

/// A fresh state with an open, freshly reset document holding `codes`.
inline std::unique_ptr<AppState> state_with(std::initializer_list<int> codes) {
  auto state = std::make_unique<AppState>();
  reset_document(*state);
  state->document_open = true;
  for (int code : codes) {
    state->doc.samples[static_cast<std::size_t>(++state->doc.last_index)] = static_cast<SampleCode>(code);
  }
  return state;
}

/// A fresh state whose document holds `length` samples, sample i = f(i).
template <typename F>
std::unique_ptr<AppState> state_of_length(int length, F f) {
  auto state = state_with({});
  for (int i = 0; i < length; ++i) state->doc.samples[static_cast<std::size_t>(i)] = static_cast<SampleCode>(f(i));
  state->doc.last_index = length - 1;
  return state;
}

/// The codes 0 ... last index.
inline std::vector<int> codes(const AppState& state) {
  std::vector<int> out;
  for (int i = 0; i <= state.doc.last_index; ++i) out.push_back(state.doc.samples[static_cast<std::size_t>(i)]);
  return out;
}

inline void set_clipboard(AppState& state, std::initializer_list<int> codes_in) {
  state.clipboard_count = 0;
  for (int c : codes_in)
    state.clipboard[static_cast<std::size_t>(state.clipboard_count++)] = static_cast<SampleCode>(c);
}

/// Answers the Resize dialog with fixed texts, or cancels it.
struct ResizeAnswer : MathHost {
  std::optional<ResizeTexts> answer;
  int asked = 0;
  std::optional<ResizeTexts> ask_resize() override {
    ++asked;
    return answer;
  }
};

}  // namespace zrt::test
