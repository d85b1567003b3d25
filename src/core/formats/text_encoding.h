#pragma once
// Text of any of the encodings other programs write (UTF-8 with or without a
// byte-order mark, UTF-16 with its mark), turned into UTF-8 piece by piece.
#include <cstddef>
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
  /// Bytes that tell the encoding.
  static constexpr std::size_t kMarkBytes = 3;
  /// Takes the encoding from the first bytes (at least kMarkBytes of them,
  /// before any feed and while it holds no bytes) and returns the length of its mark, which the caller
  /// skips; what follows is fed.
  std::size_t begin(std::string_view first_bytes);
  /// Appends what is left (an odd last byte or lone surrogate as U+FFFD).
  void finish(std::string& out);
  /// The text is UTF-8 after its first bytes: chunks need no decoding.
  bool passes_through() const { return encoding_ == Encoding::Utf8; }
  bool decided() const { return encoding_ != Encoding::Unknown; }
  /// Bytes wait for their character (or for the encoding to be known).
  bool holds_bytes() const { return !head_.empty() || odd_byte_ >= 0 || high_ != 0; }

 private:
  enum class Encoding { Unknown, Utf8, Utf16Le, Utf16Be };
  std::size_t decide(std::string_view head);  // sets the encoding; the mark's length
  void decide_head(std::string& out);
  void feed_utf16(std::string_view bytes, std::string& out);
  void put_unit(std::uint16_t unit, std::string& out);

  Encoding encoding_ = Encoding::Unknown;
  std::string head_;        // the first bytes, until the encoding is known
  int odd_byte_ = -1;       // a UTF-16 unit's first byte, waiting for its second
  std::uint16_t high_ = 0;  // a high surrogate waiting for its low one
};

}  // namespace zrt
