#pragma once
// Helpers of the file tests: a temporary folder and a freshly reset document.
#include <filesystem>
#include <fstream>
#include <random>
#include <memory>
#include <string>

#include "document/app_state.h"

namespace zrt::test {

/// A document as a new document window has it: all zero, saved 1, empty,
/// the start-up sampling frequency and amplitude range.
inline std::unique_ptr<Document> fresh_document() {
  auto doc = std::make_unique<Document>();
  doc->saved = true;
  doc->last_index = -1;
  doc->sampling_frequency = 9999000;
  doc->amplitude_range = 15.0f;
  return doc;
}

/// A document holding `codes` with the given header values.
inline std::unique_ptr<Document> document_with(std::initializer_list<int> codes, int hz = 9999000,
                                               float volts = 15.0f) {
  auto doc = fresh_document();
  doc->sampling_frequency = hz;
  doc->amplitude_range = volts;
  for (int code : codes) doc->samples[static_cast<std::size_t>(++doc->last_index)] = static_cast<SampleCode>(code);
  return doc;
}

/// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    std::random_device device;
    path_ = std::filesystem::temp_directory_path() / ("zrt_files_test_" + std::to_string(device()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(file(name), std::ios::binary) << bytes;
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  /// Number of entries in the folder (to see that no temporary is left).
  std::size_t entries() const {
    std::size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(path_); it != std::filesystem::directory_iterator(); ++it) ++n;
    return n;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace zrt::test
