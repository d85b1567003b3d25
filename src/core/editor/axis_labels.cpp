#include "editor/axis_labels.h"

#include "document/command_ids.h"
#include "editor/zoom_scroll.h"
#include "numtext/number_text.h"

namespace zrt {

std::array<float, 6> horizontal_label_values(const ViewState& view) {
  const auto z = static_cast<float>(horizontal_zoom_factor(view.h_zoom_level));
  const float start = static_cast<float>(view.h_scroll) * 131.071f * (z - 1.0f) / z;
  float end = 131071.0f / z + start;
  if (view.h_scroll == 1000) end = 131071.0f;
  const float step = (end - start) / 5.0f;
  std::array<float, 6> values{};
  for (int i = 5; i >= 0; --i)
    values[static_cast<std::size_t>(i)] = i == 0 ? start : end - static_cast<float>(5 - i) * step;
  return values;
}

std::array<std::string, 6> horizontal_label_texts(const ViewState& view, int x_scale, int sampling_frequency) {
  const auto values = horizontal_label_values(view);
  std::array<std::string, 6> texts;
  if (x_scale == cmd::XScaleLength) {
    for (std::size_t i = 0; i < 6; ++i) texts[i] = format_fixed_width(static_cast<int>(values[i]), 6);
    return texts;
  }
  // 1/f in single precision; a document read from an empty text file has 0 Hz.
  const float period = sampling_frequency > 0 ? 1.0f / static_cast<float>(sampling_frequency) : 0.0f;
  // One buffer, emptied before the right-most label: its prefix carries over.
  std::string buffer;
  for (int i = 5; i >= 0; --i) {
    buffer = format_quantity(values[static_cast<std::size_t>(i)] * period, 4, QuantityStyle::Seconds, buffer);
    texts[static_cast<std::size_t>(i)] = buffer;
  }
  return texts;
}

std::array<float, 11> vertical_label_values(const ViewState& view, float range) {
  const auto v = static_cast<float>(vertical_zoom_factor(view.v_zoom_level));
  const float base = static_cast<float>(view.v_scroll) * range / 1000.0f * (v - 1.0f) / v;
  const float step = range / 5.0f / v;
  std::array<float, 11> values{};
  for (int i = 0; i <= 10; ++i) values[static_cast<std::size_t>(i)] = static_cast<float>(5 - i) * step + base;
  return values;
}

std::array<std::string, 11> vertical_label_texts(const ViewState& view, int y_scale, float amplitude_range) {
  const bool percent = y_scale == cmd::YScalePercent;
  const auto values = vertical_label_values(view, percent ? 100.0f : amplitude_range);
  std::array<std::string, 11> texts;
  for (std::size_t i = 0; i < 11; ++i)
    texts[i] = format_quantity(values[i], 4, percent ? QuantityStyle::Percent : QuantityStyle::Volt);
  return texts;
}

}  // namespace zrt
