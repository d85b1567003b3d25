// PNG pages painted in strips: the same pixels as the page painted whole,
// and a page of the widest accepted width drawn in bounded memory.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "files/native_file.h"
#include "plot/png_strips.h"
#include "print_page_painter.h"
#include "printing/print_page.h"
#include "temp_folder.h"

namespace {

// A dense waveform: pseudo-random codes, with a flat run (drawn as dots)
// and full-scale samples (strokes on the grid's edges).
std::unique_ptr<zrt::Document> busy_document() {
  auto doc = std::make_unique<zrt::Document>();
  doc->saved = true;
  doc->last_index = zrt::kMaxIndex;
  doc->sampling_frequency = 9999000;
  doc->amplitude_range = 15.0f;
  std::uint32_t seed = 12345;
  for (int i = 0; i <= zrt::kMaxIndex; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const int code = i < 20000 ? 700 : (i % 9000 == 0 ? 2047 : static_cast<int>(seed >> 20) % 4095 - 2047);
    doc->samples[static_cast<std::size_t>(i)] = static_cast<zrt::SampleCode>(code);
  }
  return doc;
}

int page_height(int width) {
  const auto page = zrt::page_geometry(width);
  return std::max(1, 2 * page.top + page.height);
}

QImage whole_page(int width, const zrt::Document& doc) {
  QImage image(width, page_height(width), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  zrt::draw_print_page(painter, width, doc);
  return image;
}

TEST(PlotStrips, StripsHoldThePixelsOfTheWholePage) {
  const auto doc = busy_document();
  // Widths with no plot height, odd sizes (the dotted lines start at every
  // row modulo their pattern), and strips of three rows up to one strip
  // for the page; strip boundaries run through strokes, dots and the
  // dotted grid lines.
  // 4800 (the default) in the strips the tool uses.
  for (const int width : {1, 2, 3, 17, 25, 33, 640, 1201, 4800}) {
    const QImage whole = whole_page(width, *doc);
    const int height = page_height(width);
    for (const int rows : {3, 7, 64, zrt::cli::strip_rows(width, zrt::cli::kPlotStripBytes), height + 5}) {
      if (width > 2000 && rows < 64) continue;
      const zrt::cli::StripPlan plan = zrt::cli::dotted_line_strips(rows, zrt::page_geometry(width).top);
      const auto png =
          zrt::cli::png_in_strips(width, height, plan, [&](QPainter& p) { zrt::draw_print_page(p, width, *doc); });
      ASSERT_TRUE(png.has_value());
      QImage decoded;
      ASSERT_TRUE(
          decoded.loadFromData(reinterpret_cast<const uchar*>(png->data()), static_cast<int>(png->size()), "PNG"))
          << "width " << width << ", strips of " << rows;
      EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), whole) << "width " << width << ", strips of " << rows;
    }
  }
}

TEST(PlotStrips, StripPlansKeepTheDotPattern) {
  EXPECT_EQ(zrt::cli::strip_rows(20000, zrt::cli::kPlotStripBytes), 209);
  EXPECT_EQ(zrt::cli::strip_rows(20000, 1), 1);
  for (const int line_top : {0, 1, 2, 600, 2500}) {
    for (const int rows : {1, 3, 4, 209}) {
      const zrt::cli::StripPlan plan = zrt::cli::dotted_line_strips(rows, line_top);
      EXPECT_EQ(plan.rows % 3, 0);
      EXPECT_LE(plan.rows, std::max(rows, 3));
      EXPECT_GE(plan.first, 1);
      EXPECT_LE(plan.first, plan.rows);
      EXPECT_EQ((plan.first - line_top - 1) % 3, 0) << line_top << " " << rows;  // first + k x rows too
    }
  }
}

// The peak resident memory of the children waited for so far, in bytes.
long long children_peak_bytes() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<long long>(usage.ru_maxrss) * 1024;
}

TEST(PlotStrips, WidestPngStaysUnder200Megabytes) {
  const zrt::test::TempFolder folder;
  std::ofstream(folder.file("busy.dat"), std::ios::binary) << zrt::native_file_bytes(*busy_document());
  for (const int width : {1, 4800, 20000}) {
    const std::string png = folder.file("p" + std::to_string(width) + ".png");
    const std::string command = std::string("'") + ZRT770_BIN + "' plot '" + folder.file("busy.dat") + "' -o '" + png +
                                "' --page-width " + std::to_string(width);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The header names the whole page (decoding it here would take the memory the tool saves).
    std::ifstream in(png, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const auto be32 = [&](int at) {
      return static_cast<int>(head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]);
    };
    EXPECT_EQ(be32(16), width);
    EXPECT_EQ(be32(20), page_height(width));
  }
  EXPECT_LT(children_peak_bytes(), 200LL << 20);
}

}  // namespace
