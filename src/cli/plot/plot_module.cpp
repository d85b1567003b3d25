// The drawing of `zrt770 plot`, loaded only by that command: the printed
// page of the Print command, from the same page geometry, as PDF or PNG
// bytes made whole in memory (a PNG's pixels in strips), and the spectrum plot.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QtGlobal>
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include "modules/module_entry.h"
#include "plot/png_strips.h"
#include "plot_module.h"
#include "print_page_painter.h"
#include "printing/print_page.h"
#include "spectrum_painter.h"

namespace zrt::cli {

namespace {

// The plot area and its margins; the printer's page height is not used by
// the printout, so the image ends one margin below the plot. The smallest
// page widths give no plot height; the page still has one row.
int image_height(int page_width) {
  const auto page = page_geometry(page_width);
  return std::max(1, 2 * page.top + page.height);
}

std::optional<std::string> plot_png(int page_width, const Document& doc) {
  // The vertical grid lines are dotted from the plot's top down.
  const StripPlan plan = dotted_line_strips(strip_rows(page_width, kPlotStripBytes), page_geometry(page_width).top);
  return png_in_strips(page_width, image_height(page_width), plan,
                       [&](QPainter& painter) { draw_print_page(painter, page_width, doc); });
}

std::optional<std::string> plot_pdf(int page_width, const Document& doc) {
  constexpr int kDpi = 600;
  const QSizeF inches(static_cast<double>(page_width) / kDpi, static_cast<double>(image_height(page_width)) / kDpi);
  const QPageLayout layout(QPageSize(inches, QPageSize::Inch), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
  const auto pdf = print_page_pdf(layout, kDpi, page_width, doc);
  if (!pdf) return std::nullopt;
  return pdf->toStdString();
}

// Qt's own diagnostics ("libpng error: ...") never reach standard error:
// the tool's error lines say what failed and why.
void drop_toolkit_message(QtMsgType, const QMessageLogContext&, const QString&) {}

class ToolkitMessagesDropped {
 public:
  ToolkitMessagesDropped() : previous_(qInstallMessageHandler(drop_toolkit_message)) {}
  ~ToolkitMessagesDropped() { qInstallMessageHandler(previous_); }
  ToolkitMessagesDropped(const ToolkitMessagesDropped&) = delete;
  ToolkitMessagesDropped& operator=(const ToolkitMessagesDropped&) = delete;

 private:
  QtMessageHandler previous_;
};

bool plot_bytes(const Document& doc, int page_width, PlotFormat format, std::string& bytes, std::string& error) {
  const ToolkitMessagesDropped quiet;
  auto drawn = format == PlotFormat::Pdf ? plot_pdf(page_width, doc) : plot_png(page_width, doc);
  if (!drawn) {
    error = "cannot draw the plot";
    return false;
  }
  bytes = std::move(*drawn);
  return true;
}

// The spectrum plot's page: 1200 x 700 pixels, or as many points in a PDF.
constexpr int kSpectrumWidth = 1200;
constexpr int kSpectrumHeight = 700;

std::optional<QByteArray> spectrum_png(const Spectrum& spectrum, const std::optional<PeakSummary>& summary) {
  QImage image(kSpectrumWidth, kSpectrumHeight, QImage::Format_RGB32);
  if (image.isNull()) return std::nullopt;
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw_spectrum(painter, image.rect(), spectrum, summary, {});
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return std::nullopt;
  return bytes;
}

std::optional<QByteArray> spectrum_pdf(const Spectrum& spectrum, const std::optional<PeakSummary>& summary) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
  QPdfWriter writer(&buffer);
  writer.setResolution(72);
  writer.setPageLayout(QPageLayout(QPageSize(QSizeF(kSpectrumWidth, kSpectrumHeight), QPageSize::Point),
                                   QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  {
    QPainter painter(&writer);
    if (!painter.isActive()) return std::nullopt;
    draw_spectrum(painter, QRect(0, 0, kSpectrumWidth, kSpectrumHeight), spectrum, summary, {});
  }
  buffer.close();
  return bytes;
}

bool spectrum_bytes(const Spectrum& spectrum, const PeakSummary* summary, PlotFormat format, std::string& bytes,
                    std::string& error) {
  const ToolkitMessagesDropped quiet;
  // Text needs a Gui application for its fonts; the offscreen platform opens no display.
  int argc = 3;
  char program[] = "zrt770";
  char option[] = "-platform";
  char platform[] = "offscreen";
  char* argv[] = {program, option, platform, nullptr};
  std::optional<QGuiApplication> application;
  if (QGuiApplication::instance() == nullptr) application.emplace(argc, argv);
  const std::optional<PeakSummary> peaks = summary ? std::optional<PeakSummary>(*summary) : std::nullopt;
  const auto drawn = format == PlotFormat::Pdf ? spectrum_pdf(spectrum, peaks) : spectrum_png(spectrum, peaks);
  if (!drawn) {
    error = "cannot draw the spectrum";
    return false;
  }
  bytes.assign(drawn->constData(), static_cast<std::size_t>(drawn->size()));
  return true;
}

}  // namespace

}  // namespace zrt::cli

namespace {

constexpr zrt::cli::Zrt770PlotModule kTable =
    zrt::cli::plot_module_table(zrt::cli::plot_bytes, zrt::cli::spectrum_bytes);

}  // namespace

ZRT770_MODULE_ENTRY(plot, kTable)
