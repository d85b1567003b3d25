#pragma once
// The printed page drawn with QPainter from the core's page geometry.
#include <QPainter>

#include "document/app_state.h"

namespace zrt {

/// Draws the grid and the waveform for a physical page width of
/// `physical_width` device units onto `painter`.
void draw_print_page(QPainter& painter, int physical_width, const Document& doc);

}  // namespace zrt
