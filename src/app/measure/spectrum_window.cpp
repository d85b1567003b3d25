#include "measure/spectrum_window.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <span>

#include "dialogs/window_caption.h"
#include "files/atomic_file.h"
#include "measure/measurements.h"
#include "modules/module_loader.h"

namespace zrt::app {

namespace {

QString level_text(double level) { return QString::number(level, 'f', 2) + QStringLiteral(" dBFS"); }

QString hertz_text(double hz) {
  if (hz >= 1e6) return QString::number(hz / 1e6, 'f', 4) + QStringLiteral(" MHz");
  if (hz >= 1e3) return QString::number(hz / 1e3, 'f', 4) + QStringLiteral(" kHz");
  return QString::number(hz, 'f', 2) + QStringLiteral(" Hz");
}

}  // namespace

SpectrumPlot::SpectrumPlot(const AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
  setObjectName(QStringLiteral("SpectrumPlot"));
  setMouseTracking(true);
  setMinimumSize(480, 300);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void SpectrumPlot::document_changed() {
  stale_ = true;
  update();
}

void SpectrumPlot::set_window(Window window) {
  window_ = window;
  document_changed();
}

void SpectrumPlot::set_log_frequency(bool log) {
  view_.log_frequency = log;
  update();
}

void SpectrumPlot::recompute_if_stale() {
  if (!stale_) return;
  stale_ = false;
  const SampleRange range = measured_range(state_);
  if (!state_.document_open || range.count() < 1) {
    clear_spectrum();
    return;
  }
  const std::span<const SampleCode> codes(state_.doc.samples.data() + range.first,
                                          static_cast<std::size_t>(range.count()));
  try {
    spectrum_ = level_spectrum(codes, state_.doc.sampling_frequency, window_);
    summary_ = peak_summary(spectrum_, codes);
    unavailable_.clear();
  } catch (const ModuleUnavailable& e) {  // a broken installation: an empty plot that says why
    clear_spectrum();
    unavailable_ = QString::fromStdString(e.what());
  }
}

void SpectrumPlot::clear_spectrum() {
  spectrum_ = Spectrum{};
  spectrum_.window = window_;
  summary_.reset();
}

const Spectrum& SpectrumPlot::spectrum() {
  recompute_if_stale();
  return spectrum_;
}

const std::optional<PeakSummary>& SpectrumPlot::summary() {
  recompute_if_stale();
  return summary_;
}

QImage SpectrumPlot::image(const QSize& size) {
  recompute_if_stale();
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setFont(font());
  draw_spectrum(painter, image.rect(), spectrum_, summary_, view_);
  return image;
}

void SpectrumPlot::paintEvent(QPaintEvent*) {
  recompute_if_stale();
  QPainter painter(this);
  draw_spectrum(painter, rect(), spectrum_, summary_, view_);
  if (!unavailable_.isEmpty()) painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, unavailable_);
}

QString SpectrumPlot::readout_at(const QPoint& at) {
  recompute_if_stale();
  const SpectrumGeometry geometry(rect(), spectrum_, view_);
  if (spectrum_.bins() == 0 || !geometry.plot().contains(at)) return {};
  return hertz_text(geometry.frequency_at(at.x())) + QStringLiteral("  ") + level_text(geometry.level_at(at.y()));
}

void SpectrumPlot::mouseMoveEvent(QMouseEvent* event) { emit readout_changed(readout_at(event->position().toPoint())); }

void SpectrumPlot::leaveEvent(QEvent*) { emit readout_changed({}); }

SpectrumWindow::SpectrumWindow(const AppState& state, QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("SpectrumWindow"));
  setWindowTitle(QStringLiteral("Spectrum"));
  plot_ = new SpectrumPlot(state, this);
  window_choice_ = new QComboBox(this);
  window_choice_->setObjectName(QStringLiteral("window"));
  for (const auto name : kWindowNames)
    window_choice_->addItem(QString::fromLatin1(name.data(), static_cast<int>(name.size())));
  window_choice_->setCurrentIndex(static_cast<int>(kDefaultWindow));
  log_axis_ = new QCheckBox(QStringLiteral("&Logarithmic frequency"), this);
  log_axis_->setObjectName(QStringLiteral("log"));
  auto* csv = new QPushButton(QStringLiteral("Export &CSV..."), this);
  csv->setObjectName(QStringLiteral("export_csv"));
  auto* png = new QPushButton(QStringLiteral("Export &PNG..."), this);
  png->setObjectName(QStringLiteral("export_png"));
  readout_ = new QLabel(this);
  readout_->setObjectName(QStringLiteral("readout"));

  auto* controls = new QHBoxLayout;
  controls->addWidget(new QLabel(QStringLiteral("&Window:"), this));
  static_cast<QLabel*>(controls->itemAt(0)->widget())->setBuddy(window_choice_);
  controls->addWidget(window_choice_);
  controls->addWidget(log_axis_);
  controls->addStretch(1);
  controls->addWidget(csv);
  controls->addWidget(png);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(controls);
  layout->addWidget(plot_, 1);
  layout->addWidget(readout_);

  connect(window_choice_, &QComboBox::currentIndexChanged, this,
          [this](int index) { plot_->set_window(static_cast<Window>(index)); });
  connect(log_axis_, &QCheckBox::toggled, plot_, &SpectrumPlot::set_log_frequency);
  connect(plot_, &SpectrumPlot::readout_changed, readout_, &QLabel::setText);
  connect(csv, &QPushButton::clicked, this, &SpectrumWindow::export_csv);
  connect(png, &QPushButton::clicked, this, &SpectrumWindow::export_png);
  resize(900, 560);
}

std::optional<QString> SpectrumWindow::choose_path(const QString& title, const QString& filter, const QString& suffix) {
  QFileDialog dialog(this, title, QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(suffix);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

bool SpectrumWindow::save(const QString& path, std::string_view bytes) {
  std::string error;
  const std::string name = path.toStdString();
  if (write_file_atomically(name, bytes, &error)) return true;
  QMessageBox box(QMessageBox::Warning, windowTitle(),
                  QString::fromStdString(file_failure_text(name, FileAction::Write, error)), QMessageBox::Ok, this);
  set_dialog_caption(&box, box.windowTitle());
  box.exec();
  return false;
}

bool SpectrumWindow::export_csv() {
  const auto path =
      choose_path(QStringLiteral("Export CSV"), QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
  return path && save(*path, spectrum_csv_text(plot_->spectrum()));
}

bool SpectrumWindow::export_png() {
  const auto path =
      choose_path(QStringLiteral("Export PNG"), QStringLiteral("PNG files (*.png)"), QStringLiteral("png"));
  if (!path) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !plot_->image(plot_->size()).save(&buffer, "PNG")) return false;
  return save(*path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace zrt::app
