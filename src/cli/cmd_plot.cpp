// `zrt770 plot FILE -o OUT [--page-width P]`: the printed page of the Print
// command, drawn from the same page geometry, into a PDF or PNG file.
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "cli_common.h"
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

bool write_png(const std::string& path, int page_width, const Document& doc) {
  QImage image(page_width, image_height(page_width), QImage::Format_RGB32);
  if (image.isNull()) return false;
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    draw_print_page(painter, page_width, doc);
  }
  return image.save(QString::fromStdString(path), "PNG");
}

bool write_pdf(const std::string& path, int page_width, const Document& doc) {
  constexpr int kDpi = 600;
  QPdfWriter writer(QString::fromStdString(path));
  writer.setResolution(kDpi);
  writer.setTitle(QString::fromLatin1(kPrintJobName));
  const QSizeF inches(static_cast<double>(page_width) / kDpi, static_cast<double>(image_height(page_width)) / kDpi);
  writer.setPageSize(QPageSize(inches, QPageSize::Inch));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  draw_print_page(painter, page_width, doc);
  return painter.end();
}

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
    auto state = std::make_unique<AppState>();
    exit_code = load_waveform(*path, *state);
    if (exit_code != kExitOk) return;
    // Drawn beside the target and renamed over it, so a failure leaves any
    // previous file as it was.
    const std::string temp = *out + ".part";
    const bool drawn = pdf ? write_pdf(temp, *page_width, state->doc) : write_png(temp, *page_width, state->doc);
    std::error_code ec;
    if (drawn) std::filesystem::rename(temp, *out, ec);
    if (!drawn || ec) {
      std::filesystem::remove(temp, ec);
      print_error(*out + ": cannot write the plot");
      exit_code = kExitFailed;
      return;
    }
    exit_code = kExitOk;
  });
}

}  // namespace zrt::cli
