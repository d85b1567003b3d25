#pragma once
// The editing canvas inside the zoom window: paints the grid, the axes and
// the trace into a backing image from the state, takes the mouse for the
// three tools and draws rubber bands and selection marks by inverting that
// image; every write (view geometry, zoom clip, pending edit, overlay) goes
// through its CanvasWriter.
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <vector>

#include "document/app_state.h"
#include "editor/canvas_writer.h"
#include "editor/drawing.h"
#include "editor/trace.h"
#include "editor/zoom_window.h"

namespace zrt::app {

/// The 32 x 32 monochrome pen, tip (the hot spot) at the top-left.
QCursor make_pen_cursor();

class Canvas : public QWidget {
  Q_OBJECT
 public:
  Canvas(AppState& state, ZoomWindowHooks& hooks, QWidget* parent);

  /// Writes the pending line or stroke segment, then repaints the canvas
  /// strip lo - 25 ... hi + 25 of canvas columns a and b at once and the
  /// matching strip of the overview (or everything when the write asks).
  void strip_repaint(int a, int b);
  /// Writes the pending line or stroke segment and repaints the whole canvas at once.
  void repaint_all();
  /// Draws a figure with inverting drawing and shows it at once.
  void invert(const InvertFigure& figure);
  void cancel_drag();
  void mark_all_selected();
  void release_confinement() { confined_ = false; }
  bool confined() const { return confined_; }
  /// What the canvas shows (the backing image).
  const QImage& image() const { return image_; }
  /// Recomputes the zoom clip rectangle (the canvas in screen coordinates).
  void update_zoom_clip();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Point canvas_point(const QMouseEvent* event) const;
  void write_pending();
  void render(const QRect& area);
  void paint_now(const QRect& area);
  void paint_layers(const QRect& area);
  void blit(const QRect& area);
  void carry_out(const MouseEffects& fx, QPoint global);
  void after_write_check(bool check_growth);
  void open_context_menu(QPoint global);
  void overview_strip(int lo, int hi);

  AppState& state_;  // read here; written only through writer_
  ZoomWindowHooks& hooks_;
  CanvasWriter writer_;
  QImage image_;
  std::vector<TracePoint> trace_;
  std::vector<QPoint> polyline_;
  bool blit_only_ = false;
  bool needs_full_ = false;    // a write asked for the whole canvas
  bool overview_due_ = false;  // a line was written: the whole overview follows
  bool confined_ = false;      // Qt cannot confine the cursor: positions are clamped instead
};

}  // namespace zrt::app
