#include "formats/npy_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace zrt {
namespace {

constexpr std::string_view kMagic = "\x93NUMPY";

enum class Kind { Float, Signed, Unsigned };

struct Descr {
  Kind kind = Kind::Float;
  std::size_t size = 8;
  bool big_endian = false;
};

struct Header {
  Descr descr;
  bool fortran_order = false;
  std::vector<std::uint64_t> shape;
};

// A cursor over the header's Python literal: {'descr': '<f8', 'fortran_order': False, 'shape': (3,), }
class HeaderReader {
 public:
  explicit HeaderReader(std::string_view text) : text_(text) {}

  void skip_blanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n')) ++pos_;
  }
  bool take(char c) {
    skip_blanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool peek(char c) {
    skip_blanks();
    return pos_ < text_.size() && text_[pos_] == c;
  }
  std::optional<std::string_view> string_literal() {
    skip_blanks();
    if (pos_ >= text_.size() || (text_[pos_] != '\'' && text_[pos_] != '"')) return std::nullopt;
    const char quote = text_[pos_++];
    const std::size_t end = text_.find(quote, pos_);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view s = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    return s;
  }
  std::optional<bool> boolean() {
    skip_blanks();
    for (const auto& [word, value] : {std::pair<std::string_view, bool>{"True", true}, {"False", false}}) {
      if (text_.substr(pos_, word.size()) == word) {
        pos_ += word.size();
        return value;
      }
    }
    return std::nullopt;
  }
  std::optional<std::uint64_t> integer() {
    skip_blanks();
    std::uint64_t value = 0;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      const auto digit = static_cast<std::uint64_t>(text_[pos_] - '0');
      if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
      value = value * 10 + digit;
      ++pos_;
    }
    if (pos_ < text_.size() && text_[pos_] == 'L') ++pos_;  // Python 2 long
    if (pos_ == start) return std::nullopt;
    return value;
  }
  // "(3,)", "(1, 5)", "()".
  std::optional<std::vector<std::uint64_t>> tuple() {
    if (!take('(')) return std::nullopt;
    std::vector<std::uint64_t> items;
    while (!take(')')) {
      const auto n = integer();
      if (!n || items.size() == 32) return std::nullopt;
      items.push_back(*n);
      if (!take(',') && !peek(')')) return std::nullopt;
    }
    return items;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

std::optional<Descr> parse_descr(std::string_view text) {
  if (text.size() < 3) return std::nullopt;
  Descr d;
  switch (text[0]) {
    case '<':
    case '|':
    case '=': d.big_endian = false; break;  // '=' is written only on little-endian machines' files here
    case '>': d.big_endian = true; break;
    default: return std::nullopt;
  }
  switch (text[1]) {
    case 'f': d.kind = Kind::Float; break;
    case 'i': d.kind = Kind::Signed; break;
    case 'u': d.kind = Kind::Unsigned; break;
    default: return std::nullopt;
  }
  const std::string_view size = text.substr(2);
  if (size == "1")
    d.size = 1;
  else if (size == "2")
    d.size = 2;
  else if (size == "4")
    d.size = 4;
  else if (size == "8")
    d.size = 8;
  else
    return std::nullopt;
  if (d.kind == Kind::Float && d.size == 1) return std::nullopt;
  return d;
}

// Why the header is refused, or nothing.
std::optional<std::string> parse_header(std::string_view text, Header& header) {
  HeaderReader r(text);
  if (!r.take('{')) return "a malformed NumPy header (no dictionary)";
  bool seen_descr = false, seen_order = false, seen_shape = false;
  while (!r.take('}')) {
    const auto key = r.string_literal();
    if (!key || !r.take(':')) return "a malformed NumPy header (a key)";
    if (*key == "descr") {
      const auto value = r.string_literal();
      if (!value) return "a NumPy array of a structured or unknown type";
      const auto descr = parse_descr(*value);
      if (!descr) return "a NumPy array of type '" + std::string(*value) + "', which holds no plain numbers";
      header.descr = *descr;
      seen_descr = true;
    } else if (*key == "fortran_order") {
      const auto value = r.boolean();
      if (!value) return "a malformed NumPy header (fortran_order)";
      header.fortran_order = *value;
      seen_order = true;
    } else if (*key == "shape") {
      auto value = r.tuple();
      if (!value) return "a malformed NumPy header (shape)";
      header.shape = std::move(*value);
      seen_shape = true;
    } else {
      return "a malformed NumPy header (unknown key '" + std::string(*key) + "')";
    }
    if (!r.take(',') && !r.peek('}')) return "a malformed NumPy header";
  }
  if (!seen_descr || !seen_order || !seen_shape) return "a malformed NumPy header (a key is missing)";
  return std::nullopt;
}

std::uint64_t load_unsigned(const unsigned char* p, std::size_t size, bool big_endian) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const std::size_t byte = big_endian ? i : size - 1 - i;
    v = (v << 8) | p[byte];
  }
  return v;
}

double half_to_double(std::uint16_t h) {
  const int exponent = (h >> 10) & 0x1f;
  const int mantissa = h & 0x3ff;
  double magnitude = 0;
  if (exponent == 0) {
    magnitude = std::ldexp(mantissa, -24);
  } else if (exponent == 31) {
    magnitude = mantissa == 0 ? HUGE_VAL : NAN;
  } else {
    magnitude = std::ldexp(mantissa + 1024, exponent - 25);
  }
  return (h & 0x8000) ? -magnitude : magnitude;
}

double element_value(const unsigned char* p, const Descr& d) {
  const std::uint64_t bits = load_unsigned(p, d.size, d.big_endian);
  switch (d.kind) {
    case Kind::Unsigned: return static_cast<double>(bits);
    case Kind::Signed: {
      const unsigned shift = static_cast<unsigned>(64 - 8 * d.size);
      return static_cast<double>(static_cast<std::int64_t>(bits << shift) >> shift);
    }
    case Kind::Float:
      if (d.size == 2) return half_to_double(static_cast<std::uint16_t>(bits));
      if (d.size == 4) return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
      return std::bit_cast<double>(bits);
  }
  return 0;
}

// Where the header lies, once the preamble is there.
struct Preamble {
  std::optional<std::string> error;
  bool complete = false;  // false: more bytes are needed to tell
  std::size_t header_start = 0;
  std::size_t header_length = 0;
};

Preamble read_preamble(std::string_view bytes) {
  Preamble p;
  if (bytes.substr(0, kMagic.size()) != kMagic.substr(0, std::min(bytes.size(), kMagic.size()))) {
    p.error = "not a NumPy array file";
    return p;
  }
  if (bytes.size() < 10) return p;
  const int major = static_cast<unsigned char>(bytes[6]);
  const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
  if (major == 1) {
    p.header_length = load_unsigned(u + 8, 2, false);
    p.header_start = 10;
  } else if (major == 2 || major == 3) {
    if (bytes.size() < 12) return p;
    p.header_length = load_unsigned(u + 8, 4, false);
    p.header_start = 12;
  } else {
    p.error = "a NumPy file of unknown format version " + std::to_string(major);
    return p;
  }
  if (p.header_length > kNpyHeaderLimit) {
    p.error = "a NumPy header of " + std::to_string(p.header_length) + " bytes, over this reader's limit of " +
              std::to_string(kNpyHeaderLimit) + " bytes";
  }
  p.complete = true;
  return p;
}

}  // namespace

NpyArray read_npy_array(std::string_view bytes, std::uint64_t total_size) {
  NpyArray array;
  auto fail = [&array](std::string reason) {
    array.error = std::move(reason);
    return array;
  };
  if (bytes.empty()) return fail("an empty file");
  const Preamble preamble = read_preamble(bytes);
  if (preamble.error) return fail(*preamble.error);
  if (bytes.size() < 10) return fail("not a NumPy array file");
  if (!preamble.complete) return fail("a malformed NumPy header (cut short)");
  const std::size_t header_start = preamble.header_start;
  const std::size_t header_length = preamble.header_length;
  const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
  if (header_start + header_length > bytes.size()) return fail("a malformed NumPy header (cut short)");
  Header header;
  if (auto error = parse_header(bytes.substr(header_start, header_length), header)) return fail(std::move(*error));

  std::uint64_t count = 1;
  std::size_t long_axes = 0;
  for (const std::uint64_t n : header.shape) {
    if (n != 1) ++long_axes;
    if (n != 0 && count > UINT64_MAX / n) return fail("a malformed NumPy header (shape too large)");
    count *= n;
  }
  array.shape = header.shape;
  array.count = count;
  array.vector = !header.shape.empty() && (header.shape.size() == 1 || (header.shape.size() == 2 && long_axes <= 1));
  // One row or one column lies in memory the same in either order; a
  // single element in any shape too.
  const std::size_t data_start = header_start + header_length;
  const std::uint64_t available = (total_size - data_start) / header.descr.size;
  if (count > available) return fail("a NumPy file whose data ends early");
  array.data = u + data_start;
  array.element_size = header.descr.size;
  array.kind = static_cast<int>(header.descr.kind);
  array.big_endian = header.descr.big_endian;
  return array;
}

double npy_element(const NpyArray& array, std::size_t i) {
  Descr d;
  d.kind = static_cast<Kind>(array.kind);
  d.size = array.element_size;
  d.big_endian = array.big_endian;
  return element_value(array.data + i * d.size, d);
}

std::string npy_shape_text(const NpyArray& array) {
  std::string shape;
  for (const std::uint64_t n : array.shape) shape += (shape.empty() ? "" : " x ") + std::to_string(n);
  return "(" + shape + ")";
}

namespace {

// Keeps the preamble, the header and the data of the first 131072 values;
// counts every byte after them.
class NpyReader final : public ValueReader {
 public:
  void feed(std::string_view chunk) override {
    total_ += chunk.size();
    std::size_t used = 0;
    while (true) {
      advance();
      const std::size_t wanted = wanted_bytes();
      if (refusal_ || kept_.size() >= wanted || used == chunk.size()) return;
      const std::size_t take = std::min(wanted - kept_.size(), chunk.size() - used);
      kept_.append(chunk.substr(used, take));
      used += take;
    }
  }
  bool holds_all_it_keeps() const override {
    return refusal_.has_value() || (data_start_ && kept_.size() >= wanted_bytes());
  }
  bool skip(std::uint64_t count) override {
    total_ += count;
    return true;
  }
  DecodedFile finish(bool cut_short) override;

 private:
  // The preamble until the header's place is known, then the header, then
  // the kept values' data.
  std::size_t wanted_bytes() const {
    if (data_start_) return *data_start_ + kept_count_ * element_size_;
    if (header_end_) return *header_end_;
    return 12;
  }
  void advance();

  std::string kept_;
  std::uint64_t total_ = 0;
  std::optional<std::string> refusal_;
  std::optional<std::size_t> header_end_;
  std::optional<std::size_t> data_start_;
  std::size_t kept_count_ = 0;
  std::size_t element_size_ = 1;
};

void NpyReader::advance() {
  // Refused as soon as it can be told, so that a stream of something else
  // stops at once.
  if (!header_end_) {
    const Preamble preamble = read_preamble(kept_);
    if (preamble.error) refusal_ = preamble.error;
    if (!preamble.complete || refusal_) return;
    header_end_ = preamble.header_start + preamble.header_length;
  }
  if (data_start_ || kept_.size() < *header_end_) return;
  const NpyArray array = read_npy_array(kept_, UINT64_MAX);
  if (!array.error.empty()) {
    refusal_ = array.error;
    return;
  }
  data_start_ = *header_end_;
  element_size_ = array.element_size;
  kept_count_ = static_cast<std::size_t>(std::min<std::uint64_t>(array.count, kBufferSize));
}

DecodedFile NpyReader::finish(bool cut_short) {
  if (refusal_) return refuse(*refusal_);
  // A stream stopped once the kept values were in: the header's count is
  // not taken on trust, and the rest is not checked.
  const NpyArray array = read_npy_array(kept_, cut_short ? UINT64_MAX : total_);
  if (!array.error.empty()) return refuse(array.error);
  if (!array.vector) {
    return refuse("a NumPy array of shape " + npy_shape_text(array) + ", not one row or column of values");
  }
  const auto kind = static_cast<Kind>(array.kind);
  const std::size_t kept = static_cast<std::size_t>(std::min<std::uint64_t>(array.count, kBufferSize));
  const unsigned char* data = array.data;
  ImportedValues wave;
  wave.more_follow = cut_short && array.count > kept;
  auto collect = [&](auto value_at) {
    DecodedFile decoded = collect_values(kept, value_at, std::move(wave));
    if (decoded.wave) decoded.wave->dropped = decoded.wave->more_follow ? 0 : array.count - kept;
    decoded.holds_more = !(kind == Kind::Float && array.element_size == 8 && !array.big_endian &&
                           array.shape.size() == 1);
    return decoded;
  };
  constexpr bool little_host = std::endian::native == std::endian::little;
  // numpy's usual little-endian float64 and float32, copied as they are.
  if (little_host && !array.big_endian && kind == Kind::Float && array.element_size == 8) {
    return collect([&](std::size_t i) {
      double v;
      std::memcpy(&v, data + i * 8, 8);
      return v;
    });
  }
  if (little_host && !array.big_endian && kind == Kind::Float && array.element_size == 4) {
    return collect([&](std::size_t i) {
      float v;
      std::memcpy(&v, data + i * 4, 4);
      return static_cast<double>(v);
    });
  }
  return collect([&](std::size_t i) { return npy_element(array, i); });
}

}  // namespace

std::unique_ptr<ValueReader> make_npy_reader() { return std::make_unique<NpyReader>(); }

DecodedFile parse_npy_file(std::string_view bytes) {
  NpyReader reader;
  reader.feed(bytes);
  return reader.finish(false);
}

std::string npy_float64_bytes(const std::vector<double>& values, bool scalar) {
  const std::string shape = scalar ? "()" : "(" + std::to_string(values.size()) + ",)";
  std::string header = "{'descr': '<f8', 'fortran_order': False, 'shape': " + shape + ", }";
  // numpy aligns the data to 64 bytes: blanks, then a line feed.
  const std::size_t total = (10 + header.size() + 1 + 63) / 64 * 64;
  header.append(total - 10 - header.size() - 1, ' ');
  header += '\n';
  std::string out;
  out.reserve(total + values.size() * 8);
  out.append(kMagic);
  out += '\x01';
  out += '\x00';
  out += static_cast<char>(header.size() & 0xff);
  out += static_cast<char>(header.size() >> 8);
  out += header;
  const std::size_t data_start = out.size();
  out.resize(data_start + values.size() * 8);
  char* data = out.data() + data_start;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto bits = std::bit_cast<std::uint64_t>(values[i]);
    char* element = data + i * 8;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(element, &bits, 8);
    } else {
      for (int b = 0; b < 8; ++b) element[b] = static_cast<char>((bits >> (8 * b)) & 0xff);
    }
  }
  return out;
}

std::string npy_file_bytes(const Document& doc) { return npy_float64_bytes(document_volts(doc), false); }

}  // namespace zrt
