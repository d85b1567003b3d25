#pragma once
// The application icon as drawing data on a 32 x 32 grid. The frame window's
// icon (QPainter) and the installed SVG are both made from these figures, so
// every size of the icon is one design.
#include <string>

namespace zrt::app::icon {

struct Rgb {
  int r, g, b;
};
struct Point {
  double x, y;
};
struct Stroke {
  Rgb colour;
  double width;
};

inline constexpr double kGrid = 32;
inline constexpr Rgb kBackground{0, 0, 0};
// The centre line across the whole square.
inline constexpr Stroke kAxisStroke{{0, 128, 255}, 1};
inline constexpr Point kAxisFrom{0, 16};
inline constexpr Point kAxisTo{32, 16};
// One period of a sine-like wave: two cubic Bezier segments.
inline constexpr Stroke kWaveStroke{{0, 255, 0}, 2};
inline constexpr Point kWaveStart{2, 16};
inline constexpr Point kWaveSegments[2][3] = {{{8, -2}, {10, -2}, {16, 16}}, {{22, 34}, {24, 34}, {30, 16}}};

/// The icon as an SVG document of `size` x `size` user units (the drawing
/// scaled from the 32-unit grid).
std::string svg_text(int size);

}  // namespace zrt::app::icon
