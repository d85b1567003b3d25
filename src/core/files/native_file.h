#pragma once
// The native waveform data file (".dat").
#include <string>
#include <string_view>

#include "document/app_state.h"
#include "files/source_reading.h"
#include "numtext/number_text.h"  // saturate_to_int, saturate_to_float

namespace zrt {

/// Gathers one header field a byte at a time: up to "," or the end, blanks
/// skipped, "=" discards what was gathered; parsed by parse_quantity. The
/// gathered text is bounded (kHeaderFieldLimit); a longer value is cut.
class HeaderField {
 public:
  /// True when `c` ends the field (a ",").
  bool take(char c);
  /// The value gathered so far; an empty text (a missing field) reads as 0.
  double value() const;

 private:
  std::string gathered_;
};

/// Reads native file bytes as they arrive into a freshly reset document:
/// the identification text, the two header fields, then up to 131072
/// sample fields; what follows is ignored. The document is touched only
/// once the identification text has matched.
class NativeReader final : public ByteReader {
 public:
  explicit NativeReader(Document& doc) : doc_(doc) {}
  void feed(std::string_view chunk) override;
  bool holds_all_it_keeps() const override;
  bool skip(std::uint64_t) override { return holds_all_it_keeps(); }
  /// False on an identification mismatch (the document is then as it was).
  bool finish();

 private:
  enum class Stage { Identification, Sampling, Amplitude, Samples, Full, Mismatch };
  void take_sample_field(std::string_view field);

  Document& doc_;
  Stage stage_ = Stage::Identification;
  std::size_t matched_ = 0;
  HeaderField field_;
  int index_ = 0;
  char carry_[4] = {};
  std::size_t carried_ = 0;
};

/// The exact bytes of the native file for the open document.
std::string native_file_bytes(const Document& doc);

/// Fills a freshly reset document from native file bytes. Returns false on an
/// identification mismatch (the document is then left as it was).
bool parse_native_file(std::string_view bytes, Document& doc);

/// Reads the regular file `path` (read-only, nothing is created). False when
/// the file cannot be read (`error` gets the reason) or does not match; the
/// document then stays as it was.
bool read_native_file(const std::string& path, Document& doc, std::string* error = nullptr);

/// Writes the document to `path` through a temporary file that replaces the
/// target only when complete. Returns false (and leaves any previous file
/// untouched) on failure; `error` gets a reason. The saved flag is the
/// command's to set.
bool write_native_file(const std::string& path, const Document& doc, std::string* error = nullptr);

/// Longest header value gathered; the rest of a longer value is skipped.
inline constexpr std::size_t kHeaderFieldLimit = 256;

/// The width of one sample field.
inline constexpr std::size_t kSampleFieldWidth = 4;

/// The 19-byte identification text that begins every native file.
inline constexpr std::string_view kNativeIdentification = "ZRT770 ARBITRARY : ";

}  // namespace zrt
