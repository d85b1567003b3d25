// Layout: the 16-byte mark, version, body size and FNV-1a checksum of the
// body, then the body's fields little-endian, strings and buffers with
// their lengths first.
#include "recovery/recovery_record.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <tuple>

#include "document/document.h"
#include "formats/file_commands.h"
#include "files/native_file.h"

namespace zrt {
namespace {

constexpr std::string_view kMark = "ZRT770 RECOVERY\n";
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 16 + 4 + 4 + 8;
constexpr std::size_t kMaxTextBytes = 4096;
// A full native file: identification, two header fields, 4 bytes a sample.
constexpr std::size_t kMaxNativeBytes = 1024 + std::size_t{4} * kBufferSize;

static_assert(std::endian::native == std::endian::little, "the record is written little-endian as it is in memory");

std::uint64_t checksum(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  // Eight bytes a step: the body is about 1 MiB.
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    h = (h ^ word) * 1099511628211ull;
    h ^= h >> 29;
  }
  for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
  return h;
}

class Writer {
 public:
  template <class T>
  void put(T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    out_.append(raw, sizeof(T));
  }
  void put_text(std::string_view text) {
    put(static_cast<std::uint32_t>(text.size()));
    out_ += text;
  }
  void put_codes(const SampleBuffer& buffer, int count) {
    put(static_cast<std::uint32_t>(count));
    out_.append(reinterpret_cast<const char*>(buffer.data()), sizeof(SampleCode) * static_cast<std::size_t>(count));
  }
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

// Reads bounded fields; the first failure is kept and every later read
// gives zeros, so the caller checks once at the end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : in_(bytes) {}
  template <class T>
  T get() {
    T value{};
    if (!take(sizeof(T))) return value;
    std::memcpy(&value, in_.data() + pos_ - sizeof(T), sizeof(T));
    return value;
  }
  int get_int(int low, int high, const char* what) {
    const auto value = get<std::int32_t>();
    if (value < low || value > high) refuse(what);
    return value;
  }
  bool get_flag(const char* what) {
    const auto value = get<std::uint8_t>();
    if (value > 1) refuse(what);
    return value == 1;
  }
  std::string get_text(std::size_t limit, const char* what) {
    const auto size = get<std::uint32_t>();
    if (size > limit) refuse(what);
    if (!ok() || !take(size)) return {};
    return std::string(in_.substr(pos_ - size, size));
  }
  // `count` codes into `buffer`; each must lie within the codes, slot 0 may
  // hold the undo buffer's markers when `markers` is set.
  int get_codes(SampleBuffer& buffer, int min_count, bool markers, const char* what) {
    const auto count = get<std::uint32_t>();
    if (count < static_cast<std::uint32_t>(min_count) || count > static_cast<std::uint32_t>(kBufferSize)) refuse(what);
    if (!ok() || !take(sizeof(SampleCode) * count)) return 0;
    std::memcpy(buffer.data(), in_.data() + pos_ - sizeof(SampleCode) * count, sizeof(SampleCode) * count);
    for (std::uint32_t i = 0; i < count; ++i) {
      const SampleCode c = buffer[i];
      const bool marker = markers && i == 0 && (c == kUndoEmptyMarker || c == kUndoEmptyWaveMarker);
      if (!marker && (c < kMinCode || c > kMaxCode)) {
        refuse(what);
        return 0;
      }
    }
    return static_cast<int>(count);
  }
  void refuse(const char* what) {
    if (error_.empty()) error_ = what;
  }
  bool ok() const { return error_.empty(); }
  bool at_end() const { return pos_ == in_.size(); }
  const std::string& error() const { return error_; }

 private:
  bool take(std::size_t n) {
    if (!ok()) return false;
    if (in_.size() - pos_ < n) {
      refuse("it ends early");
      return false;
    }
    pos_ += n;
    return true;
  }
  std::string_view in_;
  std::size_t pos_ = 0;
  std::string error_;
};

// The undo buffer's slots in use: slot 0 at least (it may hold a marker).
int undo_count(int undo_last_index) { return std::clamp(undo_last_index + 1, 1, kBufferSize); }
int clipboard_count(int count) { return std::clamp(count, 0, kBufferSize); }

// The view a record keeps: zoom, scroll and end flags, in the record's
// order. The canvas geometry is the window's.
template <class View>
auto recorded_view(View& v) {
  return std::tie(v.h_zoom_level, v.h_scroll, v.h_end_flag, v.v_zoom_level, v.v_scroll, v.v_end_flag);
}

bool same_view(const ViewState& a, const ViewState& b) { return recorded_view(a) == recorded_view(b); }

bool same_selection(const Selection& a, const Selection& b) {
  return a.start == b.start && a.end == b.end && a.top == b.top && a.bottom == b.bottom && a.downward == b.downward &&
         a.fresh == b.fresh;
}

}  // namespace

void take_recovery_content(const AppState& state, RecoveryContent& content) {
  content.document_name = state.document_name;
  content.document_counter = state.document_counter;
  content.doc = state.doc;
  content.selection = state.selection;
  content.tool = state.editor.tool;
  content.x_scale = state.x_scale;
  content.y_scale = state.y_scale;
  // Only the parts of the buffers that are in use: the rest is never read.
  content.undo_last_index = state.undo_last_index;
  std::copy_n(state.undo.data(), undo_count(state.undo_last_index), content.undo.begin());
  content.clipboard_count = state.clipboard_count;
  std::copy_n(state.clipboard.data(), clipboard_count(state.clipboard_count), content.clipboard.begin());
}

bool differs_from_content(const AppState& state, const RecoveryContent& content) {
  const Document& a = state.doc;
  const Document& b = content.doc;
  if (a.last_index != b.last_index || a.saved != b.saved || a.sampling_frequency != b.sampling_frequency ||
      a.amplitude_range != b.amplitude_range || !same_view(a.view, b.view) ||
      !same_selection(state.selection, content.selection) || state.editor.tool != content.tool ||
      state.x_scale != content.x_scale || state.y_scale != content.y_scale ||
      state.document_name != content.document_name) {
    return true;
  }
  const auto count = static_cast<std::size_t>(std::clamp(a.length(), 0, kBufferSize));
  return std::memcmp(a.samples.data(), b.samples.data(), count * sizeof(SampleCode)) != 0;
}

std::string encode_recovery_record(const RecoveryContent& c) {
  Writer body;
  body.bytes().reserve(std::size_t{8} * kBufferSize + 2 * kMaxTextBytes +
                       256);  // the native text, the two buffers, the names
  body.put(c.changed_ms);
  body.put(static_cast<std::uint8_t>(c.doc.saved));
  body.put(static_cast<std::int32_t>(c.doc.sampling_frequency));
  body.put(c.doc.amplitude_range);
  std::apply([&body](auto... field) { (body.put(static_cast<std::int32_t>(field)), ...); },
             recorded_view(c.doc.view));
  const Selection& s = c.selection;
  for (int field : {s.start, s.end, int{s.top}, int{s.bottom}}) body.put(static_cast<std::int32_t>(field));
  body.put(static_cast<std::uint8_t>(s.downward));
  body.put(static_cast<std::uint8_t>(s.fresh));
  body.put(static_cast<std::int32_t>(c.tool));
  for (int field : {c.x_scale, c.y_scale, c.document_counter}) body.put(static_cast<std::int32_t>(field));
  body.put_text(c.document_name.substr(0, kMaxTextBytes));
  body.put_text(c.folder.substr(0, kMaxTextBytes));
  body.put(static_cast<std::int32_t>(c.doc.last_index));
  body.put_text(native_file_bytes(c.doc));
  body.put(static_cast<std::int32_t>(c.undo_last_index));
  body.put_codes(c.undo, undo_count(c.undo_last_index));
  body.put_codes(c.clipboard, clipboard_count(c.clipboard_count));

  return seal_recovery_body(body.bytes());
}

std::string seal_recovery_body(std::string_view body) {
  Writer head;
  head.bytes().reserve(kHeaderSize + body.size());
  head.bytes() = kMark;
  head.put(kVersion);
  head.put(static_cast<std::uint32_t>(body.size()));
  head.put(checksum(body));
  head.bytes() += body;
  return std::move(head.bytes());
}

std::unique_ptr<RecoveryContent> decode_recovery_record(std::string_view bytes, std::string& error) {
  if (bytes.empty()) {
    error = "the record is empty";
    return nullptr;
  }
  if (bytes.size() > kMaxRecordBytes) {
    error = "the record is too large";
    return nullptr;
  }
  auto damaged = [&](std::string_view why) {
    error = "the record is damaged (" + std::string(why) + ")";
    return nullptr;
  };
  if (bytes.size() < kHeaderSize || bytes.substr(0, kMark.size()) != kMark) return damaged("no recovery record");
  Reader head(bytes.substr(kMark.size(), kHeaderSize - kMark.size()));
  const auto version = head.get<std::uint32_t>();
  const auto size = head.get<std::uint32_t>();
  const auto sum = head.get<std::uint64_t>();
  if (version != kVersion) return damaged("unknown version");
  const std::string_view body = bytes.substr(kHeaderSize);
  if (size != body.size()) return damaged("its length does not match");
  if (checksum(body) != sum) return damaged("its checksum does not match");

  auto c = std::make_unique<RecoveryContent>();
  Reader in(body);
  c->changed_ms = in.get<std::int64_t>();
  const bool saved = in.get_flag("saved flag");
  const int frequency = in.get_int(0, 2'000'000'000, "sampling frequency");
  const auto range = in.get<float>();
  if (!(range >= 0.0f && range <= 1e9f)) in.refuse("amplitude range");
  ViewState v;
  v.h_zoom_level = in.get_int(0, 9, "zoom level");
  v.h_scroll = in.get_int(0, 1000, "scroll position");
  v.h_end_flag = in.get_int(0, 2, "scroll position");
  v.v_zoom_level = in.get_int(0, 5, "zoom level");
  v.v_scroll = in.get_int(-1000, 1000, "scroll position");
  v.v_end_flag = in.get_int(0, 2, "scroll position");
  Selection& s = c->selection;
  s.start = in.get_int(0, kBufferSize, "selection");
  s.end = in.get_int(0, kBufferSize, "selection");
  s.top = static_cast<SampleCode>(in.get_int(kMinCode, kMaxCode, "selection"));
  s.bottom = static_cast<SampleCode>(in.get_int(kMinCode, kMaxCode, "selection"));
  s.downward = in.get_flag("selection");
  s.fresh = in.get_flag("selection");
  c->tool = static_cast<EditTool>(in.get_int(0, 2, "edit tool"));
  c->x_scale = in.get_int(cmd::XScaleLength, cmd::XScaleTime, "scale");
  c->y_scale = in.get_int(cmd::YScaleAmpl, cmd::YScalePercent, "scale");
  c->document_counter = in.get_int(0, 1'000'000, "document counter");
  c->document_name = in.get_text(kMaxTextBytes, "document name");
  if (in.ok() && c->document_name.empty()) in.refuse("document name");
  c->folder = in.get_text(kMaxTextBytes, "folder");
  const int last_index = in.get_int(-1, kMaxIndex, "length");
  const std::string native = in.get_text(kMaxNativeBytes, "waveform");
  c->undo_last_index = in.get_int(-1, kMaxIndex, "undo buffer");
  in.get_codes(c->undo, 1, true, "undo buffer");
  c->clipboard_count = in.get_codes(c->clipboard, 0, false, "clipboard");
  if (in.ok() && !in.at_end()) in.refuse("bytes after its end");
  if (!in.ok()) return damaged(in.error());

  // The waveform as the native file reader reads it, into a fresh document.
  Document& d = c->doc;
  d.saved = true;
  d.last_index = -1;
  if (!parse_native_file(native, d) || d.last_index != last_index) return damaged("waveform");
  d.saved = saved;
  d.sampling_frequency = frequency;
  d.amplitude_range = range;
  recorded_view(d.view) = recorded_view(v);
  return c;
}

void restore_recovery_content(const RecoveryContent& c, const std::string& working_folder, AppState& state) {
  reset_document(state);
  state.document_open = true;
  std::string name = c.document_name;
  if (!name.starts_with('/') && !c.folder.empty() && c.folder != working_folder) {
    name = c.folder + (c.folder.ends_with('/') ? "" : "/") + name;
  }
  state.document_name = name;
  set_name_buffer(state, name);
  state.document_counter = std::max(state.document_counter, c.document_counter);
  // Geometry is the window's to set; zoom and scroll come from the record.
  const ViewState fresh_view = state.doc.view;
  state.doc = c.doc;
  state.doc.view = fresh_view;
  recorded_view(state.doc.view) = recorded_view(c.doc.view);
  state.doc.saved = false;
  state.selection = c.selection;
  state.editor.tool = c.tool;
  state.x_scale = c.x_scale;
  state.y_scale = c.y_scale;
  state.undo_last_index = c.undo_last_index;
  std::copy_n(c.undo.begin(), undo_count(c.undo_last_index), state.undo.data());
  state.clipboard_count = c.clipboard_count;
  std::copy_n(c.clipboard.begin(), clipboard_count(c.clipboard_count), state.clipboard.data());
}

}  // namespace zrt
