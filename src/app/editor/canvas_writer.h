#pragma once
// The one place where the zoom window's canvas writes: the view's canvas
// geometry and zoom clip, the pending edit of a drag, the end of a drag,
// and the inverted (XOR) overlay of rubber bands and selection marks on the
// backing image. Everything else in the canvas only reads the state.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "document/app_state.h"
#include "editor/drawing.h"

namespace zrt::app {

class CanvasWriter {
 public:
  explicit CanvasWriter(AppState& state) : state_(state) {}

  /// The canvas's size into the view: width, half height and even height.
  void write_geometry(QSize size);
  /// The zoom clip rectangle: the canvas (width x even height) at `origin`
  /// in screen coordinates.
  void write_zoom_clip(QPoint origin);
  /// Writes the pending line or stroke segment into the document.
  PendingWrite write_pending_edit();
  /// Ends the drag in progress (the zoom window is idle again).
  void end_drag();
  /// Draws `figure` inverted into `image`; the area it changed, empty when
  /// it changed nothing (a line of no length, an empty rectangle, no figure).
  static QRect invert_overlay(QImage& image, const InvertFigure& figure);

 private:
  AppState& state_;
};

}  // namespace zrt::app
