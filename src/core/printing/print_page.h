#pragma once
// The printed page: geometry from the physical page width, the 11 x 11 grid
// and one min/max stroke per printer column over the full 131072-sample plane.
#include <cstdint>
#include <vector>

#include "document/app_state.h"

namespace zrt {

/// a x b / c with a 64-bit product, to the nearest integer, halves away from
/// zero; -1 when c is 0 (as the platform's MulDiv).
int mul_div(int a, int b, int c);

/// Plot rectangle in device units: W = 2P/3, H = P/3, left = top = P/8.
struct PageGeometry {
  int left = 0, top = 0, width = 0, height = 0;
};
PageGeometry page_geometry(int physical_width);

struct PlotLine {
  Point from, to;
};

/// The 22 grid lines: 11 horizontal (i = 0 ... 10) then 11 vertical.
std::vector<PlotLine> page_grid_lines(const PageGeometry& page);

/// One vertical stroke per column j while MulDiv(131072, j, W) is not past
/// the last index; empty for an empty document or a zero-width plot.
std::vector<PlotLine> page_waveform_strokes(const PageGeometry& page, const Document& doc);

/// Pens of the page (device units).
inline constexpr int kGridPenWidth = 1;
inline constexpr int kGridGrey = 127;
inline constexpr int kWavePenWidth = 4;
inline constexpr const char* kPrintJobName = "ZRT770 ARBITRARY WAVEFORM DATA";

}  // namespace zrt
