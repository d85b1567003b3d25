// The native waveform data file: identification text, two header fields and
// one 4-character field per sample, no line ends.
#include "files/native_file.h"

#include "files/atomic_file.h"
#include "numtext/number_text.h"

namespace zrt {
namespace {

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

bool HeaderField::take(char c) {
  if (c == ',') return true;
  if (c == ' ') return false;
  if (c == '=') {
    gathered_.clear();
  } else if (gathered_.size() < kHeaderFieldLimit) {
    gathered_.push_back(c);
  }
  return false;
}

double HeaderField::value() const { return parse_quantity(gathered_).value_or(0.0); }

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

void NativeReader::take_sample_field(std::string_view field) {
  doc_.last_index = index_;
  const int value = read_sample_field(field);
  doc_.samples[static_cast<std::size_t>(index_)] = clamp_code(static_cast<long long>(value) - kMaxCode);
  if (++index_ == kBufferSize) stage_ = Stage::Full;
}

void NativeReader::feed(std::string_view chunk) {
  std::size_t pos = 0;
  while (pos < chunk.size()) {
    switch (stage_) {
      case Stage::Identification:
        if (chunk[pos++] != kNativeIdentification[matched_]) {
          stage_ = Stage::Mismatch;
        } else if (++matched_ == kNativeIdentification.size()) {
          stage_ = Stage::Sampling;
        }
        break;
      case Stage::Sampling:
        if (field_.take(chunk[pos++])) {
          doc_.sampling_frequency = saturate_to_int(field_.value());
          field_ = {};
          stage_ = Stage::Amplitude;
        }
        break;
      case Stage::Amplitude:
        if (field_.take(chunk[pos++])) {
          doc_.amplitude_range = saturate_to_float(field_.value());
          stage_ = Stage::Samples;
        }
        break;
      case Stage::Samples: {
        // A field split between two chunks is completed first.
        while (carried_ > 0 && carried_ < kSampleFieldWidth && pos < chunk.size()) carry_[carried_++] = chunk[pos++];
        if (carried_ == kSampleFieldWidth) {
          carried_ = 0;
          take_sample_field(std::string_view(carry_, kSampleFieldWidth));
          break;
        }
        while (stage_ == Stage::Samples && chunk.size() - pos >= kSampleFieldWidth) {
          take_sample_field(chunk.substr(pos, kSampleFieldWidth));
          pos += kSampleFieldWidth;
        }
        while (stage_ == Stage::Samples && pos < chunk.size()) carry_[carried_++] = chunk[pos++];
        break;
      }
      case Stage::Full:
      case Stage::Mismatch: return;
    }
  }
}

bool NativeReader::holds_all_it_keeps() const { return stage_ == Stage::Full || stage_ == Stage::Mismatch; }

bool NativeReader::finish() {
  if (stage_ == Stage::Mismatch || stage_ == Stage::Identification) return false;
  // A header field without "," runs to the end; a trailing partial sample
  // field is ignored.
  if (stage_ == Stage::Sampling) {
    doc_.sampling_frequency = saturate_to_int(field_.value());
    doc_.amplitude_range = 0.0f;
  } else if (stage_ == Stage::Amplitude) {
    doc_.amplitude_range = saturate_to_float(field_.value());
  }
  return true;
}

bool parse_native_file(std::string_view bytes, Document& doc) {
  NativeReader reader(doc);
  reader.feed(bytes);
  return reader.finish();
}

bool read_native_file(const std::string& path, Document& doc, std::string* error) {
  NativeReader reader(doc);
  const SourceRead read = read_source(path, SourceAccess::RegularFiles, reader);
  if (!read.ok) {
    if (error != nullptr) *error = read.error;
    return false;
  }
  return reader.finish();
}

bool write_native_file(const std::string& path, const Document& doc, std::string* error) {
  return write_file_atomically(path, native_file_bytes(doc), error);
}

}  // namespace zrt
