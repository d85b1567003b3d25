// The CSV, WAV and NumPy readers with the options of `zrt770` (--column,
// --channel, --sampling, --amplitude-range) taken from the input. Its first
// bytes are the options, the rest is the file:
//   byte 0     the format: CSV, WAV, NumPy (modulo 3)
//   byte 1     --column 1 ... 64 (modulo 65; 0: the file's own)
//   bytes 2-3  --channel 1 ... 1024 (little-endian, modulo 1024, plus 1)
//   then the --sampling and the --amplitude-range text, each a length byte
//   (0: the option is not given; n: the n - 1 bytes that follow)
// Properties: reading into a document agrees with decoding; a refused file
// creates no document; a read one holds its values as codes
// within their limits on a scale within SELECT SCALE's limits, which became
// the defaults; and a scale option gives the same scale whatever file it
// comes with.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "document/app_state.h"
#include "document/document.h"
#include "formats/waveform_files.h"
#include "fuzz_check.h"

namespace {

using namespace zrt;
using zrt::fuzz::check;

constexpr FileFormat kFormats[] = {FileFormat::Csv, FileFormat::Wav, FileFormat::Npy};

struct Input {
  FileFormat format = FileFormat::Csv;
  ReadOptions options;
  std::string_view file;
};

// One length-prefixed option text from the front of `rest`.
std::optional<std::string> take_text(std::string_view& rest) {
  if (rest.empty()) return std::nullopt;
  const auto length = static_cast<unsigned char>(rest.front());
  rest.remove_prefix(1);
  if (length == 0) return std::nullopt;
  const std::size_t n = std::min<std::size_t>(length - 1u, rest.size());
  std::string text(rest.substr(0, n));
  rest.remove_prefix(n);
  return text;
}

std::optional<Input> decode_input(std::string_view bytes) {
  if (bytes.size() < 4) return std::nullopt;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  Input input;
  input.format = kFormats[byte(0) % 3];
  input.options.column = byte(1) % 65;
  input.options.channel = (byte(2) | byte(3) << 8) % 1024 + 1;
  std::string_view rest = bytes.substr(4);
  input.options.sampling = take_text(rest);
  input.options.amplitude = take_text(rest);
  input.file = rest;
  return input;
}

// The smallest file of `format` this program writes: one sample.
std::string one_sample_file(FileFormat format) {
  auto doc = std::make_unique<Document>();
  doc->sampling_frequency = 1000;
  doc->amplitude_range = 1.0f;
  doc->last_index = 0;
  doc->samples[0] = 1000;
  return *document_bytes(format, *doc);
}

void check_scale_limits(const AppState& state) {
  const Document& doc = state.doc;
  check(doc.sampling_frequency >= 100 && doc.sampling_frequency <= 9999000);
  check(doc.amplitude_range >= 0.15f && doc.amplitude_range <= 15.0f);
  // The dialog's OK, as the import does it: the document's scale became the defaults.
  check(state.default_sampling_frequency == doc.sampling_frequency);
  check(state.default_amplitude_range == doc.amplitude_range);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = decode_input(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!input) return 0;
  const DecodedFile decoded = decode_value_file(input->format, input->file, input->options);
  auto state = std::make_unique<AppState>();
  const ReadReport report = read_document(*state, input->format, input->file, input->options);
  check(report.ok() == decoded.wave.has_value());
  if (!report.ok()) {
    check(report.error == decoded.error && !report.error.empty());
    check(!state->document_open);  // nothing is created for a refused file
    return 0;
  }
  const Document& doc = state->doc;
  check(doc.length() == static_cast<int>(decoded.wave->values.size()));
  for (int i = 0; i < doc.length(); ++i) {
    const int code = doc.samples[static_cast<std::size_t>(i)];
    check(code >= kMinCode && code <= kMaxCode);
  }
  check_scale_limits(*state);
  // A scale given as an option is that option's, not the file's.
  if (!input->options.sampling && !input->options.amplitude) return 0;
  auto other = std::make_unique<AppState>();
  ReadOptions scale_only;
  scale_only.sampling = input->options.sampling;
  scale_only.amplitude = input->options.amplitude;
  check(read_document(*other, input->format, one_sample_file(input->format), scale_only).ok());
  if (input->options.sampling) check(other->doc.sampling_frequency == doc.sampling_frequency);
  if (input->options.amplitude) check(other->doc.amplitude_range == doc.amplitude_range);
  return 0;
}
