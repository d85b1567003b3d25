#pragma once
// Zoom commands and scroll actions over the view state, and the scroll bar
// values that follow from it.
#include "document/app_state.h"

namespace zrt {

int horizontal_zoom_factor(int level);  // Z: 1 2 5 10 20 50 100 200 500 1000
int vertical_zoom_factor(int level);    // V: 1 2 5 10 20 50

/// Applies zoom command 18 ... 21 or 23 ... 26; other ids leave the view.
void apply_zoom_command(ViewState& view, int id);

enum class ScrollAction { LineBack, LineForward, PageBack, PageForward, ThumbReleased, ThumbTrack, Other };
// Horizontal: Back = left, Forward = right. Vertical: Back = up (Q grows),
// Forward = down (Q shrinks), as the bar runs top to bottom.

/// A horizontal scroll action; `thumb` is the tracked thumb position (read as
/// signed 16 bits). Returns true when P changed (the caller then repaints).
bool horizontal_scroll(ViewState& view, ScrollAction action, int thumb = 0);
/// A vertical scroll action (LineBack = line up, LineForward = line down).
bool vertical_scroll(ViewState& view, ScrollAction action, int thumb = 0);

struct ScrollBarValues {
  int page = 0;
  int position = 0;
  bool visible = false;
};
ScrollBarValues horizontal_bar(const ViewState& view);  // range 0 ... 1000
ScrollBarValues vertical_bar(const ViewState& view);    // range 0 ... 2000

}  // namespace zrt
