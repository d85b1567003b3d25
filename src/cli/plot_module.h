#pragma once
// `zrt770 plot` draws with Qt Gui, which no other command needs: the drawing
// lives in a module of its own (zrt770-plot.so) that only `plot` loads, so
// every other command starts without loading Qt.
#include <string>

#include "document/app_state.h"

namespace zrt::cli {

enum class PlotFormat { Pdf, Png };

/// The module's entry point, looked up by this name.
inline constexpr const char* kPlotEntryName = "zrt770_plot_bytes";

/// The entry's type: the printed page for `page_width` device units as the
/// complete bytes of a PDF or PNG file into `bytes`; false with `error` set
/// when drawing fails.
using PlotEntry = bool (*)(const Document& doc, int page_width, PlotFormat format, std::string& bytes,
                           std::string& error);

/// The module's table (modules/module_loader.h; entry zrt770_plot_entry).
/// The drawing passes C++ types, so the program and the module must come
/// from the same build: raise kPlotAbiVersion whenever the entry's
/// signature or a type it passes changes; the document's size is compared
/// as well before anything is drawn.
inline constexpr int kPlotAbiVersion = 2;
extern "C" {
struct Zrt770PlotModule {
  int version;
  unsigned long document_size;  // sizeof(Document) in the module's build
  PlotEntry draw;
};
}
/// This program's side of the check, and the module's table without its entry.
constexpr Zrt770PlotModule plot_module_table(PlotEntry draw) { return {kPlotAbiVersion, sizeof(Document), draw}; }

/// Loads the module (beside the program, or in its installed place) and
/// draws. False with `error` set when the module cannot be loaded, is of
/// another version, or the drawing fails.
bool draw_plot(const Document& doc, int page_width, PlotFormat format, std::string& bytes, std::string& error);

}  // namespace zrt::cli
