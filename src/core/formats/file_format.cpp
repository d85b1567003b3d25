#include "formats/file_format.h"

#include <array>
#include <utility>

namespace zrt {
namespace {

constexpr std::array<std::pair<std::string_view, FileFormat>, 7> kWords{{
    {"native", FileFormat::Native},
    {"text", FileFormat::Text},
    {"csv", FileFormat::Csv},
    {"wav", FileFormat::Wav},
    {"npy", FileFormat::Npy},
    {"mat", FileFormat::Mat},
    {"npz", FileFormat::Npz},
}};

}  // namespace

bool ends_with_in_any_case(std::string_view path, std::string_view ending) {
  if (path.size() < ending.size()) return false;
  const std::string_view tail = path.substr(path.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    const char c = tail[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != ending[i]) return false;
  }
  return true;
}

FileFormat format_from_name(std::string_view path) {
  if (ends_with_in_any_case(path, ".txt")) return FileFormat::Text;
  if (ends_with_in_any_case(path, ".csv") || ends_with_in_any_case(path, ".tsv")) return FileFormat::Csv;
  if (ends_with_in_any_case(path, ".wav")) return FileFormat::Wav;
  if (ends_with_in_any_case(path, ".npy")) return FileFormat::Npy;
  if (ends_with_in_any_case(path, ".mat")) return FileFormat::Mat;
  if (ends_with_in_any_case(path, ".npz")) return FileFormat::Npz;
  return FileFormat::Native;
}

std::optional<FileFormat> format_from_word(std::string_view word) {
  for (const auto& [name, format] : kWords) {
    if (name == word) return format;
  }
  return std::nullopt;
}

std::string_view format_word(FileFormat format) {
  for (const auto& [name, f] : kWords) {
    if (f == format) return name;
  }
  return "native";
}

}  // namespace zrt
