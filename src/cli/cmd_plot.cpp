// `zrt770 plot FILE -o OUT [--page-width P]`: the printed page of the Print
// command, drawn from the same page geometry, into a PDF or PNG file.
#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QtGlobal>
#include <algorithm>
#include <memory>
#include <optional>

#include "cli_common.h"
#include "files/atomic_file.h"
#include "print_page_painter.h"
#include "printing/print_page.h"
#include "waveform_io.h"

namespace zrt::cli {

namespace {

constexpr int kMaxPageWidth = 20000;  // keeps a PNG below about 1 GB of pixels

// The plot area and its margins; the printer's page height is not used by
// the printout, so the image ends one margin below the plot. The smallest
// page widths give no plot height; the page still has one row.
int image_height(int page_width) {
  const auto page = page_geometry(page_width);
  return std::max(1, 2 * page.top + page.height);
}

bool ends_with_ci(const std::string& s, const char* suffix) {
  const std::string suf(suffix);
  if (s.size() < suf.size()) return false;
  for (std::size_t i = 0; i < suf.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - suf.size() + i])) != suf[i]) return false;
  return true;
}

// The plot is made whole in memory and only then saved, so that a failed
// plot never leaves a part of a file where the previous one was.
std::optional<QByteArray> plot_png(int page_width, const Document& doc) {
  QImage image(page_width, image_height(page_width), QImage::Format_RGB32);
  if (image.isNull()) return std::nullopt;
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    draw_print_page(painter, page_width, doc);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return std::nullopt;
  return bytes;
}

std::optional<QByteArray> plot_pdf(int page_width, const Document& doc) {
  constexpr int kDpi = 600;
  const QSizeF inches(static_cast<double>(page_width) / kDpi, static_cast<double>(image_height(page_width)) / kDpi);
  const QPageLayout layout(QPageSize(inches, QPageSize::Inch), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
  return print_page_pdf(layout, kDpi, page_width, doc);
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

}  // namespace

void add_plot_command(CLI::App& app, int& exit_code) {
  auto* sub = app.add_subcommand("plot", "Draw the printed page of FILE into OUT (.pdf or .png)");
  auto path = std::make_shared<std::string>();
  auto out = std::make_shared<std::string>();
  auto page_width_text = std::make_shared<std::string>("4800");
  sub->add_option("FILE", *path, "Waveform file (text when it ends in .txt, else native)")->required();
  sub->add_option("-o,--output", *out, "Output file, .pdf or .png")->required();
  sub->add_option("--page-width", *page_width_text,
                  "Physical page width in device units, 1 ... " + std::to_string(kMaxPageWidth) + " (default 4800)");
  sub->callback([&exit_code, path, out, page_width_text] {
    const auto page_width = read_number_option("plot", "--page-width", *page_width_text, 1, kMaxPageWidth);
    if (!page_width) {
      exit_code = kExitUsage;
      return;
    }
    const bool pdf = ends_with_ci(*out, ".pdf");
    if (!pdf && !ends_with_ci(*out, ".png")) {
      exit_code = usage_error("plot", in_quotes(*out) + ": the output must end in .pdf or .png");
      return;
    }
    const ToolkitMessagesDropped quiet;
    auto state = std::make_unique<AppState>();
    exit_code = load_waveform(*path, *state);
    if (exit_code != kExitOk) return;
    const auto bytes = pdf ? plot_pdf(*page_width, state->doc) : plot_png(*page_width, state->doc);
    if (!bytes) {
      print_error(*out + ": cannot draw the plot");
      exit_code = kExitFailed;
      return;
    }
    std::string error;
    if (!write_file_atomically(*out, std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())),
                               &error)) {
      print_file_error(*out, FileAction::Write, error);
      exit_code = kExitFailed;
      return;
    }
    exit_code = kExitOk;
  });
}

}  // namespace zrt::cli
