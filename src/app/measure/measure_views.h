#pragma once
// The frame's Measurements panel (a dock) and Spectrum window, kept up to
// date with the document: after every command and while the zoom window's
// tools edit or select.
#include <QPointer>

#include "document/app_state.h"
#include "editor/zoom_window.h"

class QDockWidget;
class QMainWindow;
class QTimer;

namespace zrt::app {

class MeasurementsPanel;
class SpectrumWindow;

class MeasureViews {
 public:
  MeasureViews(AppState& state, QMainWindow& frame);
  ~MeasureViews();
  MeasureViews(const MeasureViews&) = delete;
  MeasureViews& operator=(const MeasureViews&) = delete;

  /// Wraps the zoom window's hooks so that edits and selections made with
  /// the mouse update the panel and the spectrum too.
  void watch(ZoomWindowHooks& hooks);
  /// After a command: the panel shown while a document is open and its
  /// item ticked, both views refreshed.
  void follow_document();
  /// S&pectrum...: shows the window (created on first use) and raises it.
  void show_spectrum();

  QDockWidget* panel_dock() const { return dock_; }
  MeasurementsPanel* panel() const { return panel_; }
  SpectrumWindow* spectrum_window() const;

 private:
  void refresh();

  AppState& state_;
  QMainWindow& frame_;
  QDockWidget* dock_ = nullptr;
  MeasurementsPanel* panel_ = nullptr;
  QPointer<SpectrumWindow> spectrum_;
  QTimer* panel_timer_ = nullptr;  // coalesces the panel's updates: a drag never waits for them
};

}  // namespace zrt::app
