#include "resources/icon_drawing.h"

#include <cstdio>
#include <sstream>

namespace zrt::app::icon {

namespace {

std::string rgb(Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r & 0xff, c.g & 0xff, c.b & 0xff);
  return text;
}

// QPainter's default pen: square caps, bevel joins.
std::string stroke_attributes(const Stroke& s) {
  std::ostringstream o;
  o << "fill=\"none\" stroke=\"" << rgb(s.colour) << "\" stroke-width=\"" << s.width
    << "\" stroke-linecap=\"square\" stroke-linejoin=\"bevel\"";
  return o.str();
}

}  // namespace

std::string svg_text(int size) {
  std::ostringstream o;
  o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size << "\" viewBox=\"0 0 "
    << kGrid << ' ' << kGrid << "\">\n";
  o << "  <rect width=\"" << kGrid << "\" height=\"" << kGrid << "\" fill=\"" << rgb(kBackground) << "\"/>\n";
  o << "  <line x1=\"" << kAxisFrom.x << "\" y1=\"" << kAxisFrom.y << "\" x2=\"" << kAxisTo.x << "\" y2=\"" << kAxisTo.y
    << "\" " << stroke_attributes(kAxisStroke) << "/>\n";
  o << "  <path d=\"M " << kWaveStart.x << ' ' << kWaveStart.y;
  for (const auto& segment : kWaveSegments) {
    o << " C";
    for (const Point& p : segment) o << ' ' << p.x << ' ' << p.y;
  }
  o << "\" " << stroke_attributes(kWaveStroke) << "/>\n";
  o << "</svg>\n";
  return o.str();
}

}  // namespace zrt::app::icon
