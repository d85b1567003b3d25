#pragma once
// A PNG image painted in strips of rows: the picture is painted once for
// each strip onto an image of that strip's rows alone, and the strip goes
// row by row into the file's compressed stream, so that the pixels of a
// large page never sit in memory all at once. Each strip is the same part
// of the picture painted whole, to the pixel.
#include <QPainter>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace zrt::cli {

/// The pixels of one strip of `zrt770 plot`'s PNG page: a page 20000 wide
/// has 11666 rows (933 MB whole), some 56 strips of 16 MB.
inline constexpr std::size_t kPlotStripBytes = std::size_t{16} << 20;

/// The rows of `width` pixels (4 bytes each) a strip of at most
/// `strip_bytes` holds: at least one.
int strip_rows(int width, std::size_t strip_bytes);

/// Where strips begin: the first holds `first` rows, every later one
/// `rows` (the last what is left).
struct StripPlan {
  int first = 1;
  int rows = 1;
};

/// Strips of at most `rows` rows (at least 3) that keep the pattern of thin
/// dotted lines running down from row `line_top` (a dot, two blanks): Qt's
/// raster engine starts such a line's pattern afresh one row above the
/// image when it clips the line there, so each strip after the first
/// begins one row below a row where the pattern starts anyway.
StripPlan dotted_line_strips(int rows, int line_top);

/// The complete bytes of an 8-bit RGB PNG file of `width` x `height`
/// pixels, white where `paint` paints nothing. `paint` draws the whole
/// picture in its own coordinates; it is called once for each strip of
/// `plan`, clipped to that strip. nullopt when an image cannot be had or
/// compressing fails.
std::optional<std::string> png_in_strips(int width, int height, StripPlan plan,
                                         const std::function<void(QPainter&)>& paint);

}  // namespace zrt::cli
