#include "modules/module_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <vector>

namespace zrt {
namespace {

std::string module_file(const ModuleId& id) { return "zrt770-" + std::string(id.name) + ".so"; }

// The candidates that exist beside the program and in its installed
// library folder, then the bare name for the run path.
std::vector<std::string> module_candidates(const std::string& file) {
  std::vector<std::string> candidates;
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path folder = program.parent_path();
    for (const auto& path : {folder / file, folder / ".." / ZRT_MODULE_RELATIVE_DIR / file}) {
      if (std::filesystem::exists(path, ec)) candidates.push_back(path.lexically_normal().string());
    }
  }
  candidates.push_back(file);
  return candidates;
}

std::string loader_reason(const std::string& fallback) {
  const char* reason = ::dlerror();
  return reason != nullptr ? reason : fallback;
}

}  // namespace

const void* load_module(const ModuleId& id, int version, std::string& error) {
  const std::string file = module_file(id);
  const std::string what(id.what);
  void* handle = nullptr;
  std::string where;
  for (const std::string& candidate : module_candidates(file)) {
    handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr) {
      where = candidate;
      break;
    }
    // A module that is there but cannot be loaded says why (a missing
    // library, another machine's build); only the bare name may be absent.
    const std::string reason = loader_reason(candidate);
    if (candidate != file || reason.find("No such file") == std::string::npos) {
      error = "cannot load the " + what + ": " + reason;
      return nullptr;
    }
  }
  if (handle == nullptr) {
    error =
        "cannot find the " + what + " " + file + " (install the zrt770 package, or put the module beside the program)";
    return nullptr;
  }
  const std::string entry_name = "zrt770_" + std::string(id.name) + "_entry";
  auto entry = reinterpret_cast<ModuleEntry>(::dlsym(handle, entry_name.c_str()));
  if (entry == nullptr) {
    error = "cannot load the " + what + ": " + where + " has no " + entry_name;
    return nullptr;
  }
  const void* table = entry(version);
  const int found = table != nullptr ? *static_cast<const int*>(table) : 0;
  if (found != version) {
    error = "the " + what + " " + where + " is of version " +
            (table != nullptr ? std::to_string(found) : std::string("unknown")) + ", this program needs " +
            std::to_string(version);
    return nullptr;
  }
  return table;
}

}  // namespace zrt
