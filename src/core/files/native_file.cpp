// The native waveform data file: identification text, two header fields and
// one 4-character field per sample, no line ends.
#include "files/native_file.h"

#include "files/atomic_file.h"
#include "numtext/number_text.h"

namespace zrt {
namespace {

constexpr std::size_t kSampleFieldWidth = 4;

// The sample field as the C library's atoi reads it: leading white space,
// an optional sign, then digits up to the first non-digit. Bounded by the
// field, so it cannot overflow.
int read_sample_field(std::string_view field) {
  std::size_t i = 0;
  auto is_space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < field.size() && is_space(field[i])) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    negative = field[i] == '-';
    ++i;
  }
  int value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) value = value * 10 + (field[i] - '0');
  return negative ? -value : value;
}

}  // namespace

double read_header_field(std::string_view bytes, std::size_t& pos) {
  std::string gathered;
  gathered.reserve(32);
  while (pos < bytes.size()) {
    const char c = bytes[pos++];
    if (c == ',') break;
    if (c == ' ') continue;
    if (c == '=') {
      gathered.clear();
      continue;
    }
    if (gathered.size() < kHeaderFieldLimit) gathered.push_back(c);
  }
  // An empty value (a missing field) reads as 0.
  return parse_quantity(gathered).value_or(0.0);
}

std::string native_file_bytes(const Document& doc) {
  const int last = doc.last_index < kMaxIndex ? doc.last_index : kMaxIndex;
  std::string out;
  out.reserve(64 + kSampleFieldWidth * static_cast<std::size_t>(last + 1 > 0 ? last + 1 : 0));
  out += kNativeIdentification;
  out += "SAMPLING  = ";
  out += format_quantity(static_cast<float>(doc.sampling_frequency), 4, QuantityStyle::Frequency);
  out += ",AMPLITUDE = ";
  out += format_quantity(doc.amplitude_range, 3, QuantityStyle::Volt);
  out += ',';
  // Every field is one of 4095 texts: format each once, then copy.
  std::string fields(kSampleFieldWidth * (kMaxCode - kMinCode + 1), ' ');
  for (int code = kMinCode; code <= kMaxCode; ++code) {
    fields.replace(kSampleFieldWidth * static_cast<std::size_t>(code - kMinCode), kSampleFieldWidth,
                   format_fixed_width(code + kMaxCode, 4));
  }
  for (int i = 0; i <= last; ++i) {
    const int code = doc.samples[static_cast<std::size_t>(i)];
    if (code >= kMinCode && code <= kMaxCode) {
      out.append(fields, kSampleFieldWidth * static_cast<std::size_t>(code - kMinCode), kSampleFieldWidth);
    } else {
      out += format_fixed_width(code + kMaxCode, 4);
    }
  }
  return out;
}

bool parse_native_file(std::string_view bytes, Document& doc) {
  if (bytes.substr(0, kNativeIdentification.size()) != kNativeIdentification) return false;
  std::size_t pos = kNativeIdentification.size();
  doc.sampling_frequency = saturate_to_int(read_header_field(bytes, pos));
  doc.amplitude_range = saturate_to_float(read_header_field(bytes, pos));
  for (int index = 0; index < kBufferSize; ++index) {
    if (bytes.size() - pos < kSampleFieldWidth) break;  // a trailing partial field is ignored
    doc.last_index = index;
    const int value = read_sample_field(bytes.substr(pos, kSampleFieldWidth));
    doc.samples[static_cast<std::size_t>(index)] = clamp_code(static_cast<long long>(value) - kMaxCode);
    pos += kSampleFieldWidth;
  }
  return true;
}

bool read_native_file(const std::string& path, Document& doc, std::string* error) {
  const auto bytes = read_whole_file(path, error);
  if (!bytes) return false;
  return parse_native_file(*bytes, doc);
}

bool write_native_file(const std::string& path, Document& doc, std::string* error) {
  if (!write_file_atomically(path, native_file_bytes(doc), error)) return false;
  doc.saved = true;
  return true;
}

}  // namespace zrt
