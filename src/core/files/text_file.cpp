// The text data file: a header line, then every sample as a voltage with a
// unit prefix, eight to a line.
#include "files/text_file.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "files/atomic_file.h"
#include "files/native_file.h"
#include "numtext/number_text.h"

namespace zrt {
namespace {

constexpr int kValuesPerLine = 8;
constexpr std::size_t kTokenBytes = 11;  // TextReader::kTokenLimit

bool is_separator(char c) { return c == '\r' || c == '\n' || c == ' '; }

}  // namespace

// A file written by Data Export holds at most 4095 different value texts, so
// each token's code is computed once and looked up after that: the same
// parse and the same conversion, done once per distinct text. The key is
// the token's span as it stands in the bytes (at most 16 bytes, separators
// inside it kept) and the span's length; the code is computed from the span
// without its separators.
class TokenCodes {
 public:
  explicit TokenCodes(double amplitude_range) : amplitude_range_(amplitude_range) {}

  SampleCode code_of(const char* span, std::size_t length, std::uint64_t low, std::uint64_t high) {
    std::size_t slot = hash(low, high, length);
    for (int probe = 0; probe < kProbes; ++probe, slot = (slot + 1) & (kSlots - 1)) {
      Entry& e = entries_[slot];
      if (e.length == 0) {  // never a key: every span has a length
        e = {low, high, static_cast<std::uint8_t>(length), compute(span, length)};
        return e.code;
      }
      if (e.low == low && e.high == high && e.length == length) return e.code;
    }
    return compute(span, length);  // a crowded neighbourhood: not kept
  }

  // The same for a span given by its bytes alone.
  SampleCode code_of(const char* span, std::size_t length) {
    std::uint64_t low = 0, high = 0;
    std::memcpy(&low, span, std::min<std::size_t>(length, 8));
    if (length > 8) std::memcpy(&high, span + 8, length - 8);
    return code_of(span, length, low, high);
  }

 private:
  static constexpr std::size_t kSlots = 8192;
  static constexpr int kProbes = 8;
  struct Entry {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::uint8_t length = 0;
    SampleCode code = 0;
  };

  static std::size_t hash(std::uint64_t low, std::uint64_t high, std::size_t length) {
    const std::uint64_t h = (low * 0x9E3779B97F4A7C15ULL) ^ ((high + length) * 0xC2B2AE3D27D4EB4FULL);
    return static_cast<std::size_t>((h ^ (h >> 29)) >> 51);
  }

  SampleCode compute(const char* span, std::size_t length) const {
    char token[16];
    std::size_t n = 0;
    for (std::size_t i = 0; i < length; ++i) {
      if (!is_separator(span[i])) token[n++] = span[i];
    }
    return volts_to_code(parse_quantity(std::string_view(token, n)).value_or(0.0), amplitude_range_);
  }

  double amplitude_range_;
  std::vector<Entry> entries_ = std::vector<Entry>(kSlots);
};

namespace {

#if defined(__SSE2__)
// The next token from 16 bytes at once, where at least 32 remain: the span
// from its first byte to the first 'V', when that span holds at most 11
// bytes that are not separators (else nullopt, and the bytewise reader
// takes the token). `p` moves past the span.
std::optional<SampleCode> next_token_wide(const char*& p, TokenCodes& codes) {
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const auto mask_of = [&](char c) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(c))));
  };
  const unsigned separators = mask_of(' ') | mask_of('\r') | mask_of('\n');
  const unsigned vs = mask_of('V');
  const unsigned others = ~separators & 0xFFFFu;
  if (vs == 0) return std::nullopt;
  const int v = std::countr_zero(vs);
  const int start = std::countr_zero(others);  // <= v: a 'V' is no separator
  const auto length = static_cast<std::size_t>(v - start + 1);
  // A span longer than a token counts its bytes that are not separators.
  if (length > kTokenBytes && std::popcount(others & ((2u << v) - 1)) > static_cast<int>(kTokenBytes)) {
    return std::nullopt;
  }
  static constexpr std::uint8_t kOnes[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                             0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  // The span's own bytes, the rest of the 16 zero.
  const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kOnes + 16 - length));
  const char* span = p + start;
  const __m128i key = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(span)), keep);
  const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(key));
  const auto high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(key, key)));
  p += v + 1;
  return codes.code_of(span, length, low, high);
}
#endif

}  // namespace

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
  // Stores a token's code; false once the buffer is full.
  auto store = [this](SampleCode code) {
    doc_.last_index = index_;
    doc_.samples[static_cast<std::size_t>(index_)] = code;
    if (++index_ < kBufferSize) return true;
    stage_ = Stage::Full;
    return false;
  };
  while (p < end) {
#if defined(__SSE2__)
    // A token that begins here, 16 bytes at once; byte by byte where the
    // span is long, holds no 'V', or the chunk ends (a token going on into
    // the next chunk).
    if (length_ == 0 && end - p >= 32) {
      if (const auto code = next_token_wide(p, *codes_)) {
        if (!store(*code)) return;
        continue;
      }
    }
#endif
    const char c = *p++;
    if (is_separator(c)) continue;
    token_[length_++] = c;
    if (c != 'V' && length_ < kTokenLimit) continue;
    const SampleCode code = codes_->code_of(token_, length_);
    length_ = 0;
    if (!store(code)) return;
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
