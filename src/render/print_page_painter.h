#pragma once
// The printed page drawn with QPainter from the core's page geometry.
#include <QByteArray>
#include <QPageLayout>
#include <QPainter>
#include <optional>

#include "document/app_state.h"

namespace zrt {

/// Draws the grid and the waveform for a physical page width of
/// `physical_width` device units onto `painter`.
void draw_print_page(QPainter& painter, int physical_width, const Document& doc);

/// The printed page as the complete bytes of a one-page PDF with `layout` at
/// `resolution` dots per inch, drawn for `physical_width` device units.
/// Made in memory, so that a file is only ever written whole by the saving
/// path; nullopt when the PDF writer fails.
std::optional<QByteArray> print_page_pdf(const QPageLayout& layout, int resolution, int physical_width,
                                         const Document& doc);

}  // namespace zrt
