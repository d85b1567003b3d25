// A drawing module of another build, for the loader's version check: it
// says another version, and its drawing must never be called.
#include <cstdlib>

#include "plot_module.h"

namespace {

bool never_draw(const zrt::Document&, int, zrt::cli::PlotFormat, std::string&, std::string&) { std::abort(); }

bool never_draw_spectrum(const zrt::Spectrum&, const zrt::PeakSummary*, zrt::cli::PlotFormat, std::string&,
                         std::string&) {
  std::abort();
}

constexpr zrt::cli::Zrt770PlotModule kStale{zrt::cli::kPlotAbiVersion + 1, sizeof(zrt::Document), never_draw,
                                            never_draw_spectrum};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* zrt770_plot_entry(int) { return &kStale; }
