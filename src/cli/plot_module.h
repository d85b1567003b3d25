#pragma once
// `zrt770 plot` draws with Qt Gui, which no other command needs: the drawing
// lives in a module of its own (zrt770-plot.so) that only `plot` loads, so
// every other command starts without loading Qt.
#include <optional>
#include <string>

#include "document/app_state.h"
#include "measure/spectrum.h"

namespace zrt::cli {

enum class PlotFormat { Pdf, Png };

/// The module's entry point, looked up by this name.
inline constexpr const char* kPlotEntryName = "zrt770_plot_bytes";

/// The entry passes C++ types, so the program and the module must come
/// from the same build: before it is called, the loader asks the module for
/// its version through a plain C function (looked up by kPlotVersionName),
/// which any build can call safely. Raise kPlotAbiVersion whenever the
/// entry's signature or a type it passes changes.
inline constexpr int kPlotAbiVersion = 2;  // 2: the spectrum entry
inline constexpr const char* kPlotVersionName = "zrt770_plot_version";
extern "C" {
struct Zrt770PlotVersion {
  int abi_version;
  unsigned long document_size;  // sizeof(Document) in the module's build
};
}
using PlotVersionEntry = Zrt770PlotVersion (*)();
/// This program's side of the check.
constexpr Zrt770PlotVersion plot_version() { return {kPlotAbiVersion, sizeof(Document)}; }

/// The entry's type: the printed page for `page_width` device units as the
/// complete bytes of a PDF or PNG file into `bytes`; false with `error` set
/// when drawing fails.
using PlotEntry = bool (*)(const Document& doc, int page_width, PlotFormat format, std::string& bytes,
                           std::string& error);

/// The spectrum plot's entry, looked up by this name: the plot of
/// `spectrum` (with its peak summary, or none) as PDF or PNG bytes.
inline constexpr const char* kSpectrumEntryName = "zrt770_spectrum_bytes";
using SpectrumEntry = bool (*)(const Spectrum& spectrum, const PeakSummary* summary, PlotFormat format,
                               std::string& bytes, std::string& error);

/// Loads the module (beside the program, or in its installed place) and
/// draws. False with `error` set when the module cannot be loaded, is of
/// another version, or the drawing fails.
bool draw_plot(const Document& doc, int page_width, PlotFormat format, std::string& bytes, std::string& error);

/// The spectrum plot through the same module; false with `error` set as draw_plot.
bool draw_spectrum_plot(const Spectrum& spectrum, const std::optional<PeakSummary>& summary, PlotFormat format,
                        std::string& bytes, std::string& error);

}  // namespace zrt::cli
