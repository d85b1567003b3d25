#include "editor/layout.h"

#include <algorithm>

namespace zrt {

DocumentLayout lay_out_document(int width, int height, bool view_visible, const ViewState& view) {
  DocumentLayout l;
  l.width = width;
  l.height = height;
  l.upper = view_visible ? 3 * height / 4 - 5 : height - 5;
  l.column_step = static_cast<float>(width - 75) / 10.0f;
  l.row_step = static_cast<float>(l.upper - 35) / 10.0f;
  l.horizontal_bar = view.h_zoom_level != 0;
  l.vertical_bar = view.v_zoom_level != 0;
  const int width_margin = l.vertical_bar ? 45 : 65;
  const int height_margin = l.horizontal_bar ? 20 : 40;
  // A tiny window would give negative sizes, which widgets do not accept.
  l.zoom = {45, 25, std::max(0, width - width_margin), std::max(0, l.upper - height_margin)};
  l.view = {0, l.upper + 5, width, std::max(0, height - l.upper - 5)};
  return l;
}

int horizontal_label_x(float column_step, int i) {
  return static_cast<int>(2.0f * static_cast<float>(i) * column_step) + 25;
}

int vertical_label_y(float row_step, int i) { return static_cast<int>(static_cast<float>(i) * row_step) + 20; }

}  // namespace zrt
