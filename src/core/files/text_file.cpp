// The text data file: a header line, then every sample as a voltage with a
// unit prefix, eight to a line.
#include "files/text_file.h"

#include <cstdint>
#include <vector>

#include "files/atomic_file.h"
#include "files/native_file.h"
#include "numtext/number_text.h"

namespace zrt {
namespace {

constexpr int kValuesPerLine = 8;

}  // namespace

// A file written by Data Export holds at most 4095 different value texts, so
// each token's code is computed once and looked up after that: the same
// parse and the same conversion, done once per distinct text. A token (at
// most 11 bytes) is its own key: bytes 0-7, then bytes 8-10 and the length.
class TokenCodes {
 public:
  explicit TokenCodes(double amplitude_range) : amplitude_range_(amplitude_range) {}

  SampleCode code_of(const char* token, std::size_t length, std::uint64_t low, std::uint32_t high) {
    high |= static_cast<std::uint32_t>(length) << 24;
    std::size_t slot = hash(low, high);
    for (int probe = 0; probe < kProbes; ++probe, slot = (slot + 1) & (kSlots - 1)) {
      Entry& e = entries_[slot];
      if (e.high == 0) {  // never a key: every key holds its non-zero length
        e = {low, high, compute(token, length)};
        return e.code;
      }
      if (e.low == low && e.high == high) return e.code;
    }
    return compute(token, length);  // a crowded neighbourhood: not kept
  }

 private:
  static constexpr std::size_t kSlots = 8192;
  static constexpr int kProbes = 8;
  struct Entry {
    std::uint64_t low = 0;
    std::uint32_t high = 0;
    SampleCode code = 0;
  };

  static std::size_t hash(std::uint64_t low, std::uint32_t high) {
    const std::uint64_t h = (low ^ (static_cast<std::uint64_t>(high) << 29)) * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(h >> 51);
  }

  SampleCode compute(const char* token, std::size_t length) const {
    return volts_to_code(parse_quantity(std::string_view(token, length)).value_or(0.0), amplitude_range_);
  }

  double amplitude_range_;
  std::vector<Entry> entries_ = std::vector<Entry>(kSlots);
};

std::string text_file_bytes(const Document& doc) {
  const int last = doc.last_index < kMaxIndex ? doc.last_index : kMaxIndex;
  std::string out;
  out.reserve(64 + 12 * static_cast<std::size_t>(last + 1 > 0 ? last + 1 : 0));
  out += "SAMPLING  = ";
  out += format_quantity(static_cast<float>(doc.sampling_frequency), 4, QuantityStyle::Frequency);
  out += ",AMPLITUDE = ";
  out += format_quantity(doc.amplitude_range, 3, QuantityStyle::Volt);
  out += ",\r\n";
  // A value's text depends on its code alone: format each code once.
  std::vector<std::string> texts(static_cast<std::size_t>(kMaxCode - kMinCode + 1));
  auto text_of = [&](int code) -> const std::string& {
    std::string& text = texts[static_cast<std::size_t>(code - kMinCode)];
    if (text.empty()) text = format_quantity(code_to_volts(code, doc.amplitude_range), 4, QuantityStyle::Volt);
    return text;
  };
  for (int i = 0; i <= last; ++i) {
    const int code = doc.samples[static_cast<std::size_t>(i)];
    if (code >= kMinCode && code <= kMaxCode) {
      out += text_of(code);
    } else {
      out += format_quantity(code_to_volts(code, doc.amplitude_range), 4, QuantityStyle::Volt);
    }
    if (i % kValuesPerLine == kValuesPerLine - 1) out += "\r\n";
  }
  return out;
}

TextReader::TextReader(Document& doc) : doc_(doc) {}
TextReader::~TextReader() = default;

void TextReader::feed(std::string_view chunk) {
  const char* p = chunk.data();
  const char* const end = p + chunk.size();
  while (p < end && stage_ != Stage::Tokens && stage_ != Stage::Full) {
    if (!field_.take(*p++)) continue;
    if (stage_ == Stage::Sampling) {
      doc_.sampling_frequency = saturate_to_int(field_.value());
      field_ = {};
      stage_ = Stage::Amplitude;
    } else {
      doc_.amplitude_range = saturate_to_float(field_.value());
      codes_ = std::make_unique<TokenCodes>(doc_.amplitude_range);
      stage_ = Stage::Tokens;
    }
  }
  if (stage_ != Stage::Tokens) return;
  while (p < end) {
    const char c = *p++;
    if (c == '\r' || c == '\n' || c == ' ') continue;
    const auto byte = static_cast<unsigned char>(c);
    if (length_ < 8) {
      low_ |= static_cast<std::uint64_t>(byte) << (8 * length_);
    } else {
      high_ |= static_cast<std::uint32_t>(byte) << (8 * (length_ - 8));
    }
    token_[length_++] = c;
    if (c != 'V' && length_ < kTokenLimit) continue;
    doc_.last_index = index_;
    doc_.samples[static_cast<std::size_t>(index_)] = codes_->code_of(token_, length_, low_, high_);
    length_ = 0;
    low_ = 0;
    high_ = 0;
    if (++index_ == kBufferSize) {
      stage_ = Stage::Full;
      return;
    }
  }
}

void TextReader::finish() {
  if (stage_ == Stage::Sampling) {
    doc_.sampling_frequency = saturate_to_int(field_.value());
    doc_.amplitude_range = 0.0f;
  } else if (stage_ == Stage::Amplitude) {
    doc_.amplitude_range = saturate_to_float(field_.value());
  }
}

void parse_text_file(std::string_view bytes, Document& doc) {
  TextReader reader(doc);
  reader.feed(bytes);
  reader.finish();
}

bool read_text_file(const std::string& path, Document& doc, std::string* error) {
  TextReader reader(doc);
  const SourceRead read = read_source(path, SourceAccess::RegularFiles, reader);
  if (!read.ok) {
    // An unreadable file reads as an empty one.
    doc.sampling_frequency = 0;
    doc.amplitude_range = 0.0f;
    if (error != nullptr) *error = read.error;
    return false;
  }
  reader.finish();
  return true;
}

bool write_text_file(const std::string& path, const Document& doc, std::string* error) {
  return write_file_atomically(path, text_file_bytes(doc), error);
}

}  // namespace zrt
