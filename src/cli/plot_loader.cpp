#include <string>

#include "modules/module_loader.h"
#include "plot_module.h"

namespace zrt::cli {

bool draw_plot(const Document& doc, int page_width, PlotFormat format, std::string& bytes, std::string& error) {
  const auto* module = load_module_table<Zrt770PlotModule>({"plot", "drawing module"}, kPlotAbiVersion, error);
  if (module == nullptr) return false;
  const Zrt770PlotModule wanted = plot_module_table(nullptr);
  if (module->document_size != wanted.document_size || module->draw == nullptr) {
    error = "the drawing module was built with a document of " + std::to_string(module->document_size) +
            " bytes, this program's has " + std::to_string(wanted.document_size) + ": install the module of the same build";
    return false;
  }
  return module->draw(doc, page_width, format, bytes, error);
}

}  // namespace zrt::cli
