#pragma once
// The document window's layout: the upper pane with the zoom window and its
// label margins, and the view window below it.
#include "document/app_state.h"

namespace zrt {

/// A child window's place in the document window's client area (pixels).
struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Box&, const Box&) = default;
};

struct DocumentLayout {
  int width = 0;          // W, client width
  int height = 0;         // H, client height
  int upper = 0;          // U, upper pane height
  float column_step = 0;  // cs = (W - 75) / 10, single precision
  float row_step = 0;     // rs = (U - 35) / 10
  bool horizontal_bar = false;
  bool vertical_bar = false;
  Box zoom;  // the zoom window, scroll bars included
  Box view;  // the view window (zero height while hidden)
};

/// Lays out a W x H client area: U = floor(3H/4) - 5 with the view window
/// shown, else H - 5; the zoom window at (45, 25), W - 65 (45 with the
/// vertical bar) by U - 40 (20 with the horizontal bar); the view window at
/// (0, U + 5), W by H - U - 5. Sizes below the margins give zero, not negative.
DocumentLayout lay_out_document(int width, int height, bool view_visible, const ViewState& view);

/// Left end of every vertical label and top of every horizontal one.
inline constexpr int kVerticalLabelLeft = 5;
inline constexpr int kHorizontalLabelTop = 5;

/// Left end of horizontal label i (0 ... 5): trunc(2 i cs) + 25.
int horizontal_label_x(float column_step, int i);
/// Top of vertical label i (0 ... 10): trunc(i rs) + 20.
int vertical_label_y(float row_step, int i);

}  // namespace zrt
