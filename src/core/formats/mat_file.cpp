#include "formats/mat_file.h"

#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "formats/mat_module_api.h"

namespace zrt {
namespace {

constexpr const char* kModuleFile = "zrt770-mat.so";

// Beside the program, then where the package puts it relative to the
// installed program; last the bare name, which the build tree's run path
// (and LD_LIBRARY_PATH) resolve for the programs and tests built here.
std::vector<std::string> module_candidates() {
  std::vector<std::string> candidates;
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path folder = program.parent_path();
    for (const auto& path : {folder / kModuleFile, folder / ".." / ZRT_MODULE_RELATIVE_DIR / kModuleFile}) {
      if (std::filesystem::exists(path, ec)) candidates.push_back(path.lexically_normal().string());
    }
  }
  candidates.emplace_back(kModuleFile);
  return candidates;
}

// The module's table, or nullptr with `error` set. The module stays loaded
// until the program ends: HDF5 registers exit handlers inside it, and
// loading it again for every file would cost more than the file.
const zrt770_mat_module* load_module(std::string& error) {
  void* handle = nullptr;
  std::string where;
  for (const std::string& candidate : module_candidates()) {
    handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr) {
      where = candidate;
      break;
    }
    if (candidate != kModuleFile) {
      const char* reason = ::dlerror();
      error = "cannot load the MATLAB file module: " + std::string(reason != nullptr ? reason : candidate);
      return nullptr;
    }
  }
  if (handle == nullptr) {
    error = std::string("cannot find the MATLAB file module ") + kModuleFile +
            " (install the zrt770 package, or put the module beside the program)";
    return nullptr;
  }
  auto entry = reinterpret_cast<zrt770_mat_module_entry>(::dlsym(handle, ZRT770_MAT_MODULE_ENTRY));
  if (entry == nullptr) {
    error = "cannot load the MATLAB file module: " + where + " has no " + ZRT770_MAT_MODULE_ENTRY;
    return nullptr;
  }
  const zrt770_mat_module* module = entry(ZRT770_MAT_MODULE_VERSION);
  if (module == nullptr || module->version != ZRT770_MAT_MODULE_VERSION || module->read == nullptr ||
      module->read_path == nullptr || module->write == nullptr || module->release == nullptr) {
    error = "the MATLAB file module " + where + " is of version " +
            (module != nullptr ? std::to_string(module->version) : std::string("unknown")) + ", this program needs " +
            std::to_string(ZRT770_MAT_MODULE_VERSION);
    return nullptr;
  }
  return module;
}

// The module's answer as values; the module's memory is released.
DecodedFile take_read(const zrt770_mat_module& module, int status, zrt770_mat_read& read) {
  const std::unique_ptr<double, void (*)(void*)> values(read.values, module.release);
  if (status == 0) {
    read.error[sizeof read.error - 1] = '\0';
    return refuse(read.error);
  }
  ImportedValues wave;
  if (read.has_sampling) wave.sampling_frequency = read.sampling;
  if (read.has_amplitude) wave.amplitude_range = read.amplitude;
  DecodedFile decoded = collect_values(
      read.count, [&](std::size_t i) { return values.get()[i]; }, std::move(wave));
  decoded.holds_more = read.holds_more != 0;
  return decoded;
}

}  // namespace

DecodedFile parse_mat_file(std::string_view bytes, const std::string& variable) {
  if (bytes.empty()) return refuse("an empty file");
  std::string error;
  const zrt770_mat_module* module = load_module(error);
  if (module == nullptr) return refuse(error);
  zrt770_mat_read read{};
  const int status = module->read(bytes.data(), bytes.size(), variable.c_str(), &read);
  return take_read(*module, status, read);
}

DecodedFile parse_mat_path(const std::string& path, const std::string& variable) {
  std::string error;
  const zrt770_mat_module* module = load_module(error);
  if (module == nullptr) return refuse(error);
  zrt770_mat_read read{};
  const int status = module->read_path(path.c_str(), variable.c_str(), &read);
  return take_read(*module, status, read);
}

std::optional<std::string> mat_file_bytes(const Document& doc, std::string* error) {
  std::string reason;
  const zrt770_mat_module* module = load_module(reason);
  if (module != nullptr) {
    const std::vector<double> volts = document_volts(doc);
    char* bytes = nullptr;
    std::size_t size = 0;
    char message[512] = {};
    if (module->write(volts.data(), volts.size(), static_cast<double>(doc.sampling_frequency),
                      static_cast<double>(doc.amplitude_range), &bytes, &size, message, sizeof message) != 0) {
      std::string out(bytes, size);
      module->release(bytes);
      return out;
    }
    message[sizeof message - 1] = '\0';
    reason = message;
  }
  if (error) *error = reason;
  return std::nullopt;
}

}  // namespace zrt
