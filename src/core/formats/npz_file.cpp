#include "formats/npz_file.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "formats/archive_names.h"
#include "formats/npy_file.h"
#include "formats/zip_module_api.h"
#include "modules/module_loader.h"

namespace zrt {
namespace {

// No member this program takes is near this size (131072 float64 values
// are 1 MiB); the limit keeps a forged size from allocating without bound.
constexpr std::uint64_t kMemberLimit = std::uint64_t{1} << 30;
constexpr std::string_view kNpyEnding = ".npy";

const zrt770_zip_module* load_zip_module(std::string& error) {
  const auto* module = load_module_table<zrt770_zip_module>({"zip", "zip module"}, ZRT770_ZIP_MODULE_VERSION, error);
  if (module != nullptr &&
      (module->open == nullptr || module->close == nullptr || module->count == nullptr || module->name == nullptr ||
       module->read == nullptr || module->write == nullptr || module->release == nullptr)) {
    error = "cannot load the zip module: its table is incomplete";
    return nullptr;
  }
  return module;
}

// An open archive, closed through its module.
class Archive {
 public:
  Archive(const zrt770_zip_module& module, void* archive) : module_(module), archive_(archive) {}
  ~Archive() { module_.close(archive_); }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  const zrt770_zip_module& module() const { return module_; }
  void* get() const { return archive_; }

 private:
  const zrt770_zip_module& module_;
  void* archive_;
};

struct Member {
  std::uint64_t index = 0;
  std::string name;  // without ".npy", as numpy.load names it
};

// A member's whole content, released through the module.
struct Content {
  std::unique_ptr<char, void (*)(void*)> bytes{nullptr, nullptr};
  std::size_t size = 0;
  std::string_view view() const { return {bytes.get(), size}; }
};

// The member's whole content, or the reason it cannot be read.
std::optional<Content> read_member(const Archive& archive, const Member& member, std::string& error) {
  const std::string where = "the archive member " + member.name + std::string(kNpyEnding);
  char* bytes = nullptr;
  std::size_t size = 0;
  char reason[512] = {};
  const int status =
      archive.module().read(archive.get(), member.index, kMemberLimit, &bytes, &size, reason, sizeof reason);
  if (status == ZRT770_ZIP_READ_TOO_LARGE) {
    error = where + " is larger than 1 GiB";
    return std::nullopt;
  }
  if (status != ZRT770_ZIP_READ_OK) {
    error = where + " cannot be read: " + reason;
    return std::nullopt;
  }
  return Content{{bytes, archive.module().release}, size};
}

// The value of a one-element numeric member (fs, amplitude); nullopt for
// any other member, and for a value that is not finite.
std::optional<double> scalar_value(std::string_view content) {
  const NpyArray array = read_npy_array(content);
  if (!array.error.empty() || array.count != 1) return std::nullopt;
  const double v = npy_element(array, 0);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::string member_list(const std::vector<Member>& members) {
  std::string list;
  for (const Member& m : members) list += (list.empty() ? "" : ", ") + m.name;
  return list.empty() ? "no arrays" : list;
}

std::unique_ptr<Archive> open_archive(std::string_view bytes, std::string& error) {
  const zrt770_zip_module* module = load_zip_module(error);
  if (module == nullptr) return nullptr;
  char reason[512] = {};
  void* archive = module->open(bytes.data(), bytes.size(), reason, sizeof reason);
  if (archive == nullptr) {
    error = std::string("not a NumPy archive (") + reason + ")";
    return nullptr;
  }
  return std::make_unique<Archive>(*module, archive);
}

// The .npy members in the archive's order; `others` counts the rest.
std::vector<Member> npy_members(const Archive& archive, std::size_t& others) {
  std::vector<Member> members;
  others = 0;
  const std::uint64_t count = archive.module().count(archive.get());
  for (std::uint64_t i = 0; i < count; ++i) {
    const char* raw = archive.module().name(archive.get(), i);
    const std::string_view name = raw ? raw : "";
    if (name.size() > kNpyEnding.size() && name.substr(name.size() - kNpyEnding.size()) == kNpyEnding) {
      members.push_back({i, std::string(name.substr(0, name.size() - kNpyEnding.size()))});
    } else if (!name.empty() && name.back() != '/') {
      ++others;
    }
  }
  return members;
}

}  // namespace

DecodedFile parse_npz_file(std::string_view bytes, const std::string& variable) {
  if (bytes.empty()) return refuse("an empty file");
  std::string error;
  const std::unique_ptr<Archive> archive = open_archive(bytes, error);
  if (!archive) return refuse(error);
  std::size_t others = 0;
  const std::vector<Member> members = npy_members(*archive, others);

  std::optional<DecodedFile> chosen;
  std::optional<std::size_t> chosen_index;
  std::string passed_over;  // why each earlier member was not taken
  std::optional<double> sampling;
  std::optional<double> amplitude;
  std::size_t used = 0;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const Member& m = members[i];
    const bool scale_name = is_sampling_name(m.name) || is_amplitude_name(m.name);
    const bool wanted = variable.empty() ? !chosen && !scale_name : m.name == variable;
    if (!wanted && !scale_name) continue;
    const auto content = read_member(*archive, m, error);
    if (!content) return refuse(error);
    if (wanted) {
      DecodedFile decoded = parse_npy_file(content->view());
      if (decoded.wave) {
        chosen = std::move(decoded);
        chosen_index = i;
        ++used;
        continue;
      }
      if (!variable.empty()) return refuse("the array " + m.name + ": " + decoded.error);
      passed_over += (passed_over.empty() ? "" : "; ") + m.name + ": " + decoded.error;
    }
    if (scale_name && (!chosen_index || *chosen_index != i)) {
      const auto value = scalar_value(content->view());
      if (!value) continue;
      (is_sampling_name(m.name) ? sampling : amplitude) = value;
      ++used;
    }
  }
  if (!chosen) {
    if (!variable.empty())
      return refuse("the archive holds no array " + variable + " (it holds " + member_list(members) + ")");
    if (passed_over.empty())
      return refuse("the archive holds no array of numbers (it holds " + member_list(members) + ")");
    return refuse("the archive holds no array of numbers in one row or column (" + passed_over + ")");
  }
  ImportedValues& wave = *chosen->wave;
  wave.sampling_frequency = sampling;
  wave.amplitude_range = amplitude;
  chosen->holds_more = others > 0 || used < members.size();
  return std::move(*chosen);
}

std::optional<std::string> npz_file_bytes(const Document& doc, std::string* error) {
  const std::string members[][2] = {
      {std::string(kWaveVariable), npy_float64_bytes(document_volts(doc), false)},
      {std::string(kSamplingVariable), npy_float64_bytes({static_cast<double>(doc.sampling_frequency)}, true)},
      {std::string(kAmplitudeVariable), npy_float64_bytes({static_cast<double>(doc.amplitude_range)}, true)},
  };
  auto fail = [error](const std::string& reason) -> std::optional<std::string> {
    if (error) *error = "cannot write the NumPy archive: " + reason;
    return std::nullopt;
  };
  std::string reason;
  const zrt770_zip_module* module = load_zip_module(reason);
  if (module == nullptr) {
    if (error) *error = reason;
    return std::nullopt;
  }
  // numpy's own date for members, so that the same waveform gives the same bytes.
  std::tm date{};
  date.tm_year = 80;
  date.tm_mday = 1;
  date.tm_isdst = -1;
  const std::time_t when = std::mktime(&date);
  std::vector<std::string> names;
  std::vector<const char*> name_texts, contents;
  std::vector<std::size_t> sizes;
  for (const auto& [name, content] : members) names.push_back(name + std::string(kNpyEnding));
  for (std::size_t i = 0; i < names.size(); ++i) {
    name_texts.push_back(names[i].c_str());
    contents.push_back(members[i][1].data());
    sizes.push_back(members[i][1].size());
  }
  char* bytes = nullptr;
  std::size_t size = 0;
  char message[512] = {};
  if (module->write(name_texts.data(), contents.data(), sizes.data(), names.size(), static_cast<std::int64_t>(when),
                    &bytes, &size, message, sizeof message) == 0) {
    return fail(message);
  }
  std::string out(bytes, size);
  module->release(bytes);
  return out;
}

}  // namespace zrt
