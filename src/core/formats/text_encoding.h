#pragma once
// Text of any of the encodings other programs write (UTF-8 with or without a
// byte-order mark, UTF-16 with its mark), turned into UTF-8 piece by piece.
#include <cstdint>
#include <string>
#include <string_view>

namespace zrt {

/// Decodes text fed in chunks split anywhere (inside a UTF-16 code unit or
/// surrogate pair too). The encoding is taken from the first bytes: a
/// UTF-16 byte-order mark (either order), else UTF-8, whose mark is dropped.
class TextDecoder {
 public:
  /// Appends the UTF-8 text of `chunk` to `out`; bytes of an unfinished
  /// character wait for the next chunk.
  void feed(std::string_view chunk, std::string& out);
  /// Appends what is left (an odd last byte or lone surrogate as U+FFFD).
  void finish(std::string& out);
  /// The text is UTF-8 after its first bytes: chunks need no decoding.
  bool passes_through() const { return encoding_ == Encoding::Utf8; }
  bool decided() const { return encoding_ != Encoding::Unknown; }

 private:
  enum class Encoding { Unknown, Utf8, Utf16Le, Utf16Be };
  void decide(std::string& out);
  void feed_utf16(std::string_view bytes, std::string& out);
  void put_unit(std::uint16_t unit, std::string& out);

  Encoding encoding_ = Encoding::Unknown;
  std::string head_;        // the first bytes, until the encoding is known
  int odd_byte_ = -1;       // a UTF-16 unit's first byte, waiting for its second
  std::uint16_t high_ = 0;  // a high surrogate waiting for its low one
};

}  // namespace zrt
