#include "formats/text_encoding.h"

#include <algorithm>

namespace zrt {
namespace {

void append_utf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::size_t kHeadSize = TextDecoder::kMarkBytes;

}  // namespace

void TextDecoder::feed(std::string_view chunk, std::string& out) {
  if (encoding_ == Encoding::Unknown) {
    const std::size_t wanted = std::min(chunk.size(), kHeadSize - head_.size());
    head_.append(chunk.substr(0, wanted));
    chunk.remove_prefix(wanted);
    if (head_.size() < kHeadSize) return;
    decide_head(out);
  }
  if (encoding_ == Encoding::Utf8) {
    out.append(chunk);
  } else {
    feed_utf16(chunk, out);
  }
}

std::size_t TextDecoder::decide(std::string_view head) {
  if (head.starts_with("\xFF\xFE")) {
    encoding_ = Encoding::Utf16Le;
    return 2;
  }
  if (head.starts_with("\xFE\xFF")) {
    encoding_ = Encoding::Utf16Be;
    return 2;
  }
  encoding_ = Encoding::Utf8;
  return head.starts_with("\xEF\xBB\xBF") ? 3 : 0;
}

std::size_t TextDecoder::begin(std::string_view first_bytes) { return decide(first_bytes); }

void TextDecoder::decide_head(std::string& out) {
  const std::string head = std::move(head_);
  head_ = std::string();
  const std::size_t mark = decide(head);
  feed(std::string_view(head).substr(mark), out);
}

void TextDecoder::feed_utf16(std::string_view bytes, std::string& out) {
  const bool little = encoding_ == Encoding::Utf16Le;
  for (const char ch : bytes) {
    const int b = static_cast<unsigned char>(ch);
    if (odd_byte_ < 0) {
      odd_byte_ = b;
      continue;
    }
    const auto unit = static_cast<std::uint16_t>(little ? (b << 8) | odd_byte_ : (odd_byte_ << 8) | b);
    odd_byte_ = -1;
    put_unit(unit, out);
  }
}

void TextDecoder::put_unit(std::uint16_t unit, std::string& out) {
  if (high_ != 0) {
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      append_utf8(0x10000 + ((static_cast<char32_t>(high_ - 0xD800) << 10) | (unit - 0xDC00)), out);
      high_ = 0;
      return;
    }
    append_utf8(kReplacement, out);
    high_ = 0;
  }
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    high_ = unit;
  } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
    append_utf8(kReplacement, out);
  } else {
    append_utf8(unit, out);
  }
}

void TextDecoder::finish(std::string& out) {
  if (encoding_ == Encoding::Unknown) decide_head(out);
  if (high_ != 0 || odd_byte_ >= 0) append_utf8(kReplacement, out);
  high_ = 0;
  odd_byte_ = -1;
}

}  // namespace zrt
