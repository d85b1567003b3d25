#include "formats/npz_file.h"

#include <zip.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "formats/archive_names.h"
#include "formats/npy_file.h"

namespace zrt {
namespace {

// No member this program takes is near this size (131072 float64 values
// are 1 MiB); the limit keeps a forged size from allocating without bound.
constexpr zip_uint64_t kMemberLimit = zip_uint64_t{1} << 30;
constexpr std::string_view kNpyEnding = ".npy";

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

struct Member {
  zip_uint64_t index = 0;
  std::string name;  // without ".npy", as numpy.load names it
};

// A member's whole content (not zero-filled first: zip_fread writes it all).
struct Content {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  std::string_view view() const { return {bytes.get(), size}; }
};

// The member's whole content, or the reason it cannot be read.
std::optional<Content> read_member(zip_t* archive, const Member& member, std::string& error) {
  const std::string where = "the archive member " + member.name + std::string(kNpyEnding);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, member.index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
    error = where + " cannot be read: " + zip_strerror(archive);
    return std::nullopt;
  }
  if (stat.size > kMemberLimit) {
    error = where + " is larger than 1 GiB";
    return std::nullopt;
  }
  const std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, member.index, 0));
  if (!file) {
    error = where + " cannot be read: " + zip_strerror(archive);
    return std::nullopt;
  }
  Content content{std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(stat.size) + 1),
                  static_cast<std::size_t>(stat.size)};
  zip_uint64_t got = 0;
  while (got < stat.size) {
    const zip_int64_t n = zip_fread(file.get(), content.bytes.get() + got, stat.size - got);
    if (n < 0) {
      error = where + " cannot be read: " + zip_file_strerror(file.get());
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<zip_uint64_t>(n);
  }
  // The end of the data is where the checksum is compared.
  char extra = 0;
  if (got != stat.size || zip_fread(file.get(), &extra, 1) != 0) {
    error = where + " cannot be read: " +
            (got != stat.size ? std::string("it ends before its size") : zip_file_strerror(file.get()));
    return std::nullopt;
  }
  return content;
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

Archive open_archive(std::string_view bytes, std::string& error) {
  zip_error_t zerror;
  zip_error_init(&zerror);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerror);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &zerror) : nullptr;
  if (archive == nullptr) {
    if (source) zip_source_free(source);
    error = std::string("not a NumPy archive (") + zip_error_strerror(&zerror) + ")";
  }
  zip_error_fini(&zerror);
  return Archive(archive);
}

// The .npy members in the archive's order; `others` counts the rest.
std::vector<Member> npy_members(zip_t* archive, std::size_t& others) {
  std::vector<Member> members;
  others = 0;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    const std::string_view name = raw ? raw : "";
    if (name.size() > kNpyEnding.size() && name.substr(name.size() - kNpyEnding.size()) == kNpyEnding) {
      members.push_back({static_cast<zip_uint64_t>(i), std::string(name.substr(0, name.size() - kNpyEnding.size()))});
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
  const Archive archive = open_archive(bytes, error);
  if (!archive) return refuse(error);
  std::size_t others = 0;
  const std::vector<Member> members = npy_members(archive.get(), others);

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
    const auto content = read_member(archive.get(), m, error);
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
  zip_error_t zerror;
  zip_error_init(&zerror);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &zerror);
  if (!target) {
    const std::string reason = zip_error_strerror(&zerror);
    zip_error_fini(&zerror);
    return fail(reason);
  }
  zip_source_keep(target);  // the buffer outlives the archive: its bytes are read after zip_close
  const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> target_owner(target, zip_source_free);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &zerror);
  if (!archive) {
    const std::string reason = zip_error_strerror(&zerror);
    zip_error_fini(&zerror);
    return fail(reason);
  }
  zip_error_fini(&zerror);
  // numpy's own date for members, so that the same waveform gives the same bytes.
  std::tm date{};
  date.tm_year = 80;
  date.tm_mday = 1;
  date.tm_isdst = -1;
  const std::time_t when = std::mktime(&date);
  for (const auto& [name, content] : members) {
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    const zip_int64_t index =
        source ? zip_file_add(archive, (name + std::string(kNpyEnding)).c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (source) zip_source_free(source);
      const std::string reason = zip_strerror(archive);
      zip_discard(archive);
      return fail(reason);
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), when, 0);
  }
  if (zip_close(archive) != 0) {
    const std::string reason = zip_strerror(archive);
    zip_discard(archive);
    return fail(reason);
  }
  zip_stat_t stat;
  if (zip_source_stat(target, &stat) != 0 || zip_source_open(target) != 0) return fail("the written archive is lost");
  std::string out(static_cast<std::size_t>(stat.size), '\0');
  const zip_int64_t n = zip_source_read(target, out.data(), stat.size);
  zip_source_close(target);
  if (n < 0 || static_cast<zip_uint64_t>(n) != stat.size) return fail("the written archive is lost");
  return out;
}

}  // namespace zrt
