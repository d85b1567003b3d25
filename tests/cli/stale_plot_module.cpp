// A drawing module of another build, for the loader's version check: it
// says another version, and its drawing entry must never be called.
#include <cstdlib>

#include "plot_module.h"

extern "C" __attribute__((visibility("default"))) zrt::cli::Zrt770PlotVersion zrt770_plot_version() {
  return {zrt::cli::kPlotAbiVersion + 1, sizeof(zrt::Document)};
}

extern "C" __attribute__((visibility("default"))) bool zrt770_plot_bytes(const zrt::Document&, int,
                                                                         zrt::cli::PlotFormat, std::string&,
                                                                         std::string&) {
  std::abort();
}
