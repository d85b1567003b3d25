#include "formats/mat_file.h"

#include <memory>
#include <vector>

#include "formats/mat_module_api.h"
#include "modules/module_loader.h"

namespace zrt {
namespace {

// The module's table, or nullptr with `error` set.
const zrt770_mat_module* load_mat_module(std::string& error) {
  const auto* module =
      load_module_table<zrt770_mat_module>({"mat", "MATLAB file module"}, ZRT770_MAT_MODULE_VERSION, error);
  if (module != nullptr && (module->read == nullptr || module->write == nullptr || module->release == nullptr)) {
    error = "cannot load the MATLAB file module: its table is incomplete";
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
  const zrt770_mat_module* module = load_mat_module(error);
  if (module == nullptr) return refuse(error);
  zrt770_mat_read read{};
  const int status = module->read(bytes.data(), bytes.size(), variable.c_str(), &read);
  return take_read(*module, status, read);
}

std::optional<std::string> mat_file_bytes(const Document& doc, std::string* error) {
  std::string reason;
  const zrt770_mat_module* module = load_mat_module(reason);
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
