#include <string>

#include "modules/module_loader.h"
#include "plot_module.h"

namespace zrt::cli {
namespace {

// The module's table once its version and document size match; nullptr
// with `error` set.
const Zrt770PlotModule* plot_module(std::string& error) {
  const auto* module = load_module_table<Zrt770PlotModule>({"plot", "drawing module"}, kPlotAbiVersion, error);
  if (module == nullptr) return nullptr;
  const Zrt770PlotModule wanted = plot_module_table(nullptr, nullptr);
  if (module->document_size != wanted.document_size) {
    error = "the drawing module was built with a document of " + std::to_string(module->document_size) +
            " bytes, this program's has " + std::to_string(wanted.document_size) +
            ": install the module of the same build";
    return nullptr;
  }
  if (module->draw == nullptr || module->draw_spectrum == nullptr) {
    error = "cannot load the drawing module: its table is incomplete";
    return nullptr;
  }
  return module;
}

}  // namespace

bool draw_plot(const Document& doc, int page_width, PlotFormat format, std::string& bytes, std::string& error) {
  const Zrt770PlotModule* module = plot_module(error);
  return module != nullptr && module->draw(doc, page_width, format, bytes, error);
}

bool draw_spectrum_plot(const Spectrum& spectrum, const std::optional<PeakSummary>& summary, PlotFormat format,
                        std::string& bytes, std::string& error) {
  const Zrt770PlotModule* module = plot_module(error);
  return module != nullptr && module->draw_spectrum(spectrum, summary ? &*summary : nullptr, format, bytes, error);
}

}  // namespace zrt::cli
