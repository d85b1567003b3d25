#include "editor/zoom_scroll.h"

#include <cstdint>

#include "document/command_ids.h"

namespace zrt {

namespace {

constexpr int kHFactors[10] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
// The seventh entry is never reached by a level; kept so that the table
// matches the one the vertical labels were designed with.
constexpr int kVFactors[7] = {1, 2, 5, 10, 20, 50, 100};
constexpr int kHMaxLevel = 9;
constexpr int kVMaxLevel = 5;

int clamp_level(int level, int max_level) {
  if (level < 0) return 0;
  if (level > max_level) return max_level;
  return level;
}

// The bars report 16-bit thumb positions.
int as_signed16(int thumb) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(thumb & 0xFFFF)); }

void limit_horizontal(ViewState& view) {
  if (view.h_scroll < 0) {
    view.h_scroll = 0;
    view.h_end_flag = 1;
  } else if (view.h_scroll > 1000) {
    view.h_scroll = 1000;
    view.h_end_flag = 2;
  }
}

void limit_vertical(ViewState& view) {
  if (view.v_scroll > 1000) {
    view.v_scroll = 1000;
    view.v_end_flag = 2;
  } else if (view.v_scroll < -1000) {
    view.v_scroll = -1000;
    view.v_end_flag = 1;
  }
}

}  // namespace

int horizontal_zoom_factor(int level) { return kHFactors[clamp_level(level, kHMaxLevel)]; }
int vertical_zoom_factor(int level) { return kVFactors[clamp_level(level, kVMaxLevel)]; }

void apply_zoom_command(ViewState& view, int id) {
  bool horizontal = true;
  switch (id) {
    case cmd::HZoomIn: view.h_zoom_level += 1; break;
    case cmd::HZoomOut: view.h_zoom_level -= 1; break;
    case cmd::HZoomMin: view.h_zoom_level = 0; break;
    case cmd::HZoomMax: view.h_zoom_level = kHMaxLevel; break;
    case cmd::VZoomIn:
      view.v_zoom_level += 1;
      horizontal = false;
      break;
    case cmd::VZoomOut:
      view.v_zoom_level -= 1;
      horizontal = false;
      break;
    case cmd::VZoomMin:
      view.v_zoom_level = 0;
      horizontal = false;
      break;
    case cmd::VZoomMax:
      view.v_zoom_level = kVMaxLevel;
      horizontal = false;
      break;
    default: return;
  }
  if (horizontal) {
    if (view.h_zoom_level <= 0) {
      view.h_zoom_level = 0;
      view.h_scroll = 0;
    } else if (view.h_zoom_level > kHMaxLevel) {
      view.h_zoom_level = kHMaxLevel;
    }
  } else {
    if (view.v_zoom_level <= 0) {
      view.v_zoom_level = 0;
      view.v_scroll = 0;
    } else if (view.v_zoom_level > kVMaxLevel) {
      view.v_zoom_level = kVMaxLevel;
    }
  }
}

bool horizontal_scroll(ViewState& view, ScrollAction action, int thumb) {
  if (view.h_zoom_level == 0) return false;
  const int z = horizontal_zoom_factor(view.h_zoom_level);
  const int before = view.h_scroll;
  switch (action) {
    case ScrollAction::LineBack:
    case ScrollAction::PageBack:
      if (view.h_end_flag == 1) return false;
      view.h_end_flag = 0;
      view.h_scroll -= action == ScrollAction::LineBack ? 1000 / z : 1000 / (z - 1);
      break;
    case ScrollAction::LineForward:
    case ScrollAction::PageForward:
      if (view.h_end_flag == 2) return false;
      view.h_end_flag = 0;
      view.h_scroll += action == ScrollAction::LineForward ? 1000 / z : 1000 / (z - 1);
      break;
    case ScrollAction::ThumbReleased: view.h_end_flag = 0; return false;
    case ScrollAction::ThumbTrack:
      view.h_end_flag = 0;
      view.h_scroll = as_signed16(thumb) * z / (z - 1);
      break;
    case ScrollAction::Other: return false;
  }
  limit_horizontal(view);
  return view.h_scroll != before;
}

bool vertical_scroll(ViewState& view, ScrollAction action, int thumb) {
  if (view.v_zoom_level == 0) return false;
  const int v = vertical_zoom_factor(view.v_zoom_level);
  const int before = view.v_scroll;
  switch (action) {
    case ScrollAction::LineBack:
    case ScrollAction::PageBack:
      if (view.v_end_flag == 2) return false;
      view.v_end_flag = 0;
      view.v_scroll += action == ScrollAction::LineBack ? 50 / v : 2000 / (v - 1);
      break;
    case ScrollAction::LineForward:
    case ScrollAction::PageForward:
      if (view.v_end_flag == 1) return false;
      view.v_end_flag = 0;
      view.v_scroll -= action == ScrollAction::LineForward ? 50 / v : 2000 / (v - 1);
      break;
    case ScrollAction::ThumbReleased: view.v_end_flag = 0; return false;
    case ScrollAction::ThumbTrack:
      view.v_end_flag = 0;
      view.v_scroll = 1000 - as_signed16(thumb) * v / (v - 1);
      break;
    case ScrollAction::Other: return false;
  }
  limit_vertical(view);
  return view.v_scroll != before;
}

ScrollBarValues horizontal_bar(const ViewState& view) {
  const int z = horizontal_zoom_factor(view.h_zoom_level);
  return {1000 / z, view.h_scroll * (z - 1) / z, view.h_zoom_level != 0};
}

ScrollBarValues vertical_bar(const ViewState& view) {
  const int v = vertical_zoom_factor(view.v_zoom_level);
  return {2000 / v, (1000 - view.v_scroll) * (v - 1) / v, view.v_zoom_level != 0};
}

}  // namespace zrt
