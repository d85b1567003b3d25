#pragma once
// `zrt770 plot` and `zrt770 spectrum` draw with Qt Gui, which no other
// command needs: the drawing lives in a module of its own (zrt770-plot.so)
// that only they load, so every other command starts without loading Qt.
#include <optional>
#include <string>

#include "document/app_state.h"
#include "measure/spectrum.h"

namespace zrt::cli {

enum class PlotFormat { Pdf, Png };

/// The page's entry: the printed page for `page_width` device units as the
/// complete bytes of a PDF or PNG file into `bytes`; false with `error` set
/// when drawing fails.
using PlotEntry = bool (*)(const Document& doc, int page_width, PlotFormat format, std::string& bytes,
                           std::string& error);

/// The spectrum plot's entry: the plot of `spectrum` (with its peak
/// summary, or none) as PDF or PNG bytes.
using SpectrumEntry = bool (*)(const Spectrum& spectrum, const PeakSummary* summary, PlotFormat format,
                               std::string& bytes, std::string& error);

/// The module's table (modules/module_loader.h; entry zrt770_plot_entry).
/// The entries pass C++ types, so the program and the module must come
/// from the same build: raise kPlotAbiVersion whenever an entry's signature
/// or a type it passes changes; the document's size is compared as well
/// before anything is drawn.
inline constexpr int kPlotAbiVersion = 3;  // 2: the spectrum entry; 3: one table
extern "C" {
struct Zrt770PlotModule {
  int version;
  unsigned long document_size;  // sizeof(Document) in the module's build
  PlotEntry draw;
  SpectrumEntry draw_spectrum;
};
}
/// This program's side of the check, and the module's table.
constexpr Zrt770PlotModule plot_module_table(PlotEntry draw, SpectrumEntry draw_spectrum) {
  return {kPlotAbiVersion, sizeof(Document), draw, draw_spectrum};
}

/// Loads the module (beside the program, or in its installed place) and
/// draws. False with `error` set when the module cannot be loaded, is of
/// another version, or the drawing fails.
bool draw_plot(const Document& doc, int page_width, PlotFormat format, std::string& bytes, std::string& error);

/// The spectrum plot through the same module; false with `error` set as draw_plot.
bool draw_spectrum_plot(const Spectrum& spectrum, const std::optional<PeakSummary>& summary, PlotFormat format,
                        std::string& bytes, std::string& error);

}  // namespace zrt::cli
