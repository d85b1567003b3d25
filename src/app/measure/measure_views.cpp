#include "measure/measure_views.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QTimer>

#include "measure/measurements_panel.h"
#include "measure/spectrum_window.h"

namespace zrt::app {

MeasureViews::MeasureViews(AppState& state, QMainWindow& frame) : state_(state), frame_(frame) {
  dock_ = new QDockWidget(QStringLiteral("Measurements"), &frame);
  dock_->setObjectName(QStringLiteral("MeasurementsDock"));
  // Shown and hidden by its menu item only: no close button that would leave the tick wrong.
  dock_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  panel_ = new MeasurementsPanel(dock_);
  dock_->setWidget(panel_);
  frame.addDockWidget(Qt::RightDockWidgetArea, dock_);
  dock_->hide();
  panel_timer_ = new QTimer(dock_);
  panel_timer_->setSingleShot(true);
  panel_timer_->setInterval(0);
  QObject::connect(panel_timer_, &QTimer::timeout, dock_, [this] {
    if (dock_->isVisibleTo(&frame_)) panel_->show_values(state_);
  });
}

MeasureViews::~MeasureViews() {
  if (spectrum_) delete spectrum_.data();
}

void MeasureViews::watch(ZoomWindowHooks& hooks) {
  const auto after = [this](auto original) {
    return [this, original](auto... args) {
      if (original) original(args...);
      refresh();
    };
  };
  hooks.repaint_overview_strip = after(hooks.repaint_overview_strip);
  hooks.repaint_overview = after(hooks.repaint_overview);
  hooks.repaint_document = after(hooks.repaint_document);
  hooks.execute_pending_math = after(hooks.execute_pending_math);
}

void MeasureViews::follow_document() {
  const bool shown = state_.document_open && state_.measurements_visible;
  if (dock_->isVisibleTo(&frame_) != shown) dock_->setVisible(shown);
  refresh();
}

void MeasureViews::refresh() {
  if (dock_->isVisibleTo(&frame_) && !panel_timer_->isActive()) panel_timer_->start();
  if (spectrum_) spectrum_->document_changed();
}

SpectrumWindow* MeasureViews::spectrum_window() const { return spectrum_.data(); }

void MeasureViews::show_spectrum() {
  if (!spectrum_) spectrum_ = new SpectrumWindow(state_, &frame_);
  spectrum_->document_changed();
  spectrum_->show();
  spectrum_->raise();
  spectrum_->activateWindow();
}

}  // namespace zrt::app
