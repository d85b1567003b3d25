#pragma once
// The text data file (".txt"): a header line and the samples as voltages.
#include <memory>
#include <string>
#include <string_view>

#include "document/app_state.h"
#include "files/native_file.h"
#include "files/source_reading.h"

namespace zrt {

std::string text_file_bytes(const Document& doc);

class TokenCodes;

/// Reads text file bytes as they arrive into a freshly reset document: the
/// two header fields, then up to 131072 value tokens; what follows is
/// ignored.
class TextReader final : public ByteReader {
 public:
  explicit TextReader(Document& doc);
  ~TextReader() override;
  void feed(std::string_view chunk) override;
  bool holds_all_it_keeps() const override { return stage_ == Stage::Full; }
  bool skip(std::uint64_t) override { return holds_all_it_keeps(); }
  /// Ends the reading: a field without "," runs to the end, a token cut off
  /// by the end is dropped.
  void finish();

 private:
  enum class Stage { Sampling, Amplitude, Tokens, Full };
  static constexpr std::size_t kTokenLimit = 11;

  Document& doc_;
  Stage stage_ = Stage::Sampling;
  HeaderField field_;
  std::unique_ptr<TokenCodes> codes_;
  int index_ = 0;
  char token_[kTokenLimit] = {};
  std::size_t length_ = 0;
};

/// Fills a freshly reset document from text file bytes (never fails: an empty
/// text gives an empty document with 0 Hz and 0 V). With an amplitude range
/// of 0 every sample becomes code 0.
void parse_text_file(std::string_view bytes, Document& doc);

/// Reads the regular file `path` read-only; false only when the file cannot be read (the
/// document then keeps 0 Hz and 0 V, as for an empty file; `error` gets
/// the reason).
bool read_text_file(const std::string& path, Document& doc, std::string* error = nullptr);

/// Writes atomically as write_native_file does; does not touch the saved flag.
bool write_text_file(const std::string& path, const Document& doc, std::string* error = nullptr);

}  // namespace zrt
