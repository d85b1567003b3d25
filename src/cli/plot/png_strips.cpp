#include "plot/png_strips.h"

#include <zlib.h>
#include <QImage>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zrt::cli {

namespace {

void append_be32(std::string& out, std::uint32_t v) {
  const std::array<char, 4> bytes = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                                     static_cast<char>(v)};
  out.append(bytes.data(), bytes.size());
}

// One chunk: length, type, data, and the CRC of type and data.
void append_chunk(std::string& out, const char (&type)[5], const unsigned char* data, std::size_t size) {
  append_be32(out, static_cast<std::uint32_t>(size));
  const std::size_t type_at = out.size();
  out.append(type, 4);
  if (size > 0) out.append(reinterpret_cast<const char*>(data), size);
  const auto* crc_from = reinterpret_cast<const Bytef*>(out.data() + type_at);
  append_be32(out, static_cast<std::uint32_t>(crc32(0L, crc_from, static_cast<uInt>(size + 4))));
}

void append_header(std::string& out, int width, int height) {
  static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  out.append(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
  std::string header;
  append_be32(header, static_cast<std::uint32_t>(width));
  append_be32(header, static_cast<std::uint32_t>(height));
  header += std::string{8, 2, 0, 0, 0};  // 8 bits a channel, RGB, deflate, adaptive filters, no interlace
  append_chunk(out, "IHDR", reinterpret_cast<const unsigned char*>(header.data()), header.size());
}

// The image data: one zlib stream of the rows (each a filter byte, then
// R, G, B a pixel), cut into IDAT chunks as the output buffer fills.
class ImageData {
 public:
  explicit ImageData(std::string& out) : out_(out), chunk_(kChunkBytes) {
    ok_ = deflateInit(&stream_, Z_DEFAULT_COMPRESSION) == Z_OK;
    stream_.next_out = chunk_.data();
    stream_.avail_out = static_cast<uInt>(chunk_.size());
  }
  ~ImageData() { deflateEnd(&stream_); }
  ImageData(const ImageData&) = delete;
  ImageData& operator=(const ImageData&) = delete;

  bool add_row(const std::vector<unsigned char>& row) { return ok_ && run(row.data(), row.size(), Z_NO_FLUSH); }
  bool finish() { return ok_ && run(nullptr, 0, Z_FINISH); }

 private:
  static constexpr std::size_t kChunkBytes = 1 << 16;

  bool run(const unsigned char* data, std::size_t size, int flush) {
    stream_.next_in = const_cast<Bytef*>(data);  // zlib's API is not const; it does not write
    stream_.avail_in = static_cast<uInt>(size);
    for (;;) {
      const int status = deflate(&stream_, flush);
      if (status == Z_STREAM_ERROR) return ok_ = false;
      const bool full = stream_.avail_out == 0;
      if (full || status == Z_STREAM_END) emit_chunk();
      if (status == Z_STREAM_END) return true;
      if (!full && stream_.avail_in == 0 && flush == Z_NO_FLUSH) return true;
    }
  }

  void emit_chunk() {
    const std::size_t used = chunk_.size() - stream_.avail_out;
    if (used > 0) append_chunk(out_, "IDAT", chunk_.data(), used);
    stream_.next_out = chunk_.data();
    stream_.avail_out = static_cast<uInt>(chunk_.size());
  }

  std::string& out_;
  std::vector<unsigned char> chunk_;
  z_stream stream_{};
  bool ok_ = false;
};

// Row `y` of `strip` as R, G, B bytes.
void rgb_row(const QImage& strip, int y, std::vector<unsigned char>& rgb) {
  const auto* pixels = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
  for (int x = 0; x < strip.width(); ++x) {
    const auto at = 3 * static_cast<std::size_t>(x);
    rgb[at] = static_cast<unsigned char>(qRed(pixels[x]));
    rgb[at + 1] = static_cast<unsigned char>(qGreen(pixels[x]));
    rgb[at + 2] = static_cast<unsigned char>(qBlue(pixels[x]));
  }
}

// The PNG row of `rgb` (the row above: `above`) with the filter that
// leaves the smallest sum of magnitudes, as libpng chooses: none, Sub
// (less the pixel to the left) or Up (less the pixel above).
void filtered_row(const std::vector<unsigned char>& rgb, const std::vector<unsigned char>& above,
                  std::vector<unsigned char>& row) {
  static constexpr std::size_t kPixelBytes = 3;
  const auto magnitude = [](unsigned char v) { return v < 128 ? v : 256 - v; };
  std::size_t sums[3] = {0, 0, 0};
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    sums[0] += magnitude(rgb[i]);
    sums[1] += magnitude(static_cast<unsigned char>(rgb[i] - (i >= kPixelBytes ? rgb[i - kPixelBytes] : 0)));
    sums[2] += magnitude(static_cast<unsigned char>(rgb[i] - above[i]));
  }
  const auto filter = static_cast<unsigned char>(std::min_element(sums, sums + 3) - sums);
  row[0] = filter;
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    const unsigned char before = filter == 1   ? (i >= kPixelBytes ? rgb[i - kPixelBytes] : 0)
                                 : filter == 2 ? above[i]
                                               : 0;
    row[i + 1] = static_cast<unsigned char>(rgb[i] - before);
  }
}

}  // namespace

int strip_rows(int width, std::size_t strip_bytes) {
  const std::size_t row_bytes = 4 * static_cast<std::size_t>(std::max(width, 1));
  return static_cast<int>(std::clamp<std::size_t>(strip_bytes / row_bytes, 1, 1 << 30));
}

StripPlan dotted_line_strips(int rows, int line_top) {
  constexpr int kPeriod = 3;  // Qt::DotLine of a one-unit pen
  StripPlan plan;
  plan.rows = std::max(kPeriod, rows - rows % kPeriod);
  // Later strips begin at first + k x rows, each = line_top + 1 (modulo the period).
  const int phase = ((line_top + 1) % kPeriod + kPeriod) % kPeriod;
  plan.first = plan.rows - kPeriod + (phase == 0 ? kPeriod : phase);
  return plan;
}

std::optional<std::string> png_in_strips(int width, int height, StripPlan plan,
                                         const std::function<void(QPainter&)>& paint) {
  if (width < 1 || height < 1 || plan.first < 1 || plan.rows < 1) return std::nullopt;
  std::string out;
  append_header(out, width, height);
  QImage strip(width, std::min(std::max(plan.first, plan.rows), height), QImage::Format_RGB32);
  if (strip.isNull()) return std::nullopt;
  const std::size_t row_bytes = 3 * static_cast<std::size_t>(width);
  std::vector<unsigned char> rgb(row_bytes), above(row_bytes, 0), row(1 + row_bytes);
  {
    ImageData data(out);
    for (int top = 0, rows = plan.first; top < height; top += rows, rows = plan.rows) {
      strip.fill(Qt::white);
      {
        QPainter painter(&strip);
        painter.translate(0, -top);
        paint(painter);
      }
      const int count = std::min(rows, height - top);
      for (int y = 0; y < count; ++y) {
        rgb_row(strip, y, rgb);
        filtered_row(rgb, above, row);
        if (!data.add_row(row)) return std::nullopt;
        rgb.swap(above);
      }
    }
    if (!data.finish()) return std::nullopt;
  }
  append_chunk(out, "IEND", nullptr, 0);
  return out;
}

}  // namespace zrt::cli
