#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plot_module.h"

namespace zrt::cli {

namespace {

// Beside the program (the build tree), then where the install rules put it
// relative to the installed program.
std::vector<std::filesystem::path> module_candidates() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const std::filesystem::path folder = program.parent_path();
  return {folder / "zrt770-plot.so", folder / ".." / ZRT_PLOT_MODULE_RELATIVE_DIR / "zrt770-plot.so"};
}

// The module's entry `name` once its version matches; nullptr with `error` set.
void* module_entry(const char* name, std::string& error) {
  std::string tried;
  for (const auto& candidate : module_candidates()) {
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec)) {
      tried += (tried.empty() ? "" : ", ") + candidate.lexically_normal().string();
      continue;
    }
    // The module stays loaded until the program ends: Qt keeps state that
    // must not be unloaded under it.
    void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* reason = ::dlerror();
      error = "cannot load the drawing module: " + std::string(reason != nullptr ? reason : candidate.string());
      return nullptr;
    }
    const std::string where = candidate.lexically_normal().string();
    auto* version_entry = reinterpret_cast<PlotVersionEntry>(::dlsym(module, kPlotVersionName));
    const Zrt770PlotVersion wanted = plot_version();
    const Zrt770PlotVersion found = version_entry != nullptr ? version_entry() : Zrt770PlotVersion{0, 0};
    if (found.abi_version != wanted.abi_version || found.document_size != wanted.document_size) {
      error = "the drawing module " + where + " is version " + std::to_string(found.abi_version) + " (document " +
              std::to_string(found.document_size) + " bytes), this program needs version " +
              std::to_string(wanted.abi_version) + " (document " + std::to_string(wanted.document_size) +
              " bytes): install the module of the same build";
      return nullptr;
    }
    void* entry = ::dlsym(module, name);
    if (entry == nullptr) error = "cannot load the drawing module: " + candidate.string() + " has no " + name;
    return entry;
  }
  error = "cannot find the drawing module (looked for " + tried + ")";
  return nullptr;
}

}  // namespace

bool draw_plot(const Document& doc, int page_width, PlotFormat format, std::string& bytes, std::string& error) {
  auto* entry = reinterpret_cast<PlotEntry>(module_entry(kPlotEntryName, error));
  return entry != nullptr && entry(doc, page_width, format, bytes, error);
}

bool draw_spectrum_plot(const Spectrum& spectrum, const std::optional<PeakSummary>& summary, PlotFormat format,
                        std::string& bytes, std::string& error) {
  auto* entry = reinterpret_cast<SpectrumEntry>(module_entry(kSpectrumEntryName, error));
  return entry != nullptr && entry(spectrum, summary ? &*summary : nullptr, format, bytes, error);
}

}  // namespace zrt::cli
