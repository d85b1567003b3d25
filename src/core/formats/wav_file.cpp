#include "formats/wav_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "formats/number_io.h"
#include "formats/riff_chunks.h"
#include "formats/sndfile_module.h"
#include "numtext/number_text.h"

namespace zrt {
namespace {

constexpr std::string_view kAmplitudeComment = "zrt770 amplitude=";

// A file image for libsndfile's virtual I/O: reads from `bytes`, or writes
// into `written` when reading nothing.
struct MemoryFile {
  std::string_view bytes;
  std::string written;
  sf_count_t pos = 0;
  bool writing = false;

  sf_count_t size() const { return static_cast<sf_count_t>(writing ? written.size() : bytes.size()); }
};

// libsndfile's seek from `pos` in `size` bytes: the new position, or -1
// (and `pos` kept) for one before the start.
sf_count_t seek_from(sf_count_t& pos, sf_count_t size, sf_count_t offset, int whence) {
  sf_count_t base = 0;
  if (whence == SEEK_CUR) base = pos;
  if (whence == SEEK_END) base = size;
  const sf_count_t target = base + offset;
  if (target < 0) return -1;
  pos = target;
  return pos;
}

MemoryFile& file_of(void* user) { return *static_cast<MemoryFile*>(user); }

sf_count_t vio_length(void* user) { return file_of(user).size(); }

sf_count_t vio_seek(sf_count_t offset, int whence, void* user) {
  MemoryFile& f = file_of(user);
  return seek_from(f.pos, f.size(), offset, whence);
}

sf_count_t vio_read(void* ptr, sf_count_t count, void* user) {
  MemoryFile& f = file_of(user);
  const sf_count_t size = f.size();
  if (f.pos >= size || count <= 0) return 0;
  const sf_count_t n = std::min(count, size - f.pos);
  const char* source = f.writing ? f.written.data() : f.bytes.data();
  std::memcpy(ptr, source + f.pos, static_cast<std::size_t>(n));
  f.pos += n;
  return n;
}

sf_count_t vio_write(const void* ptr, sf_count_t count, void* user) {
  MemoryFile& f = file_of(user);
  if (!f.writing || count <= 0) return 0;
  const auto end = static_cast<std::size_t>(f.pos + count);
  if (end > f.written.size()) f.written.resize(end);
  std::memcpy(f.written.data() + f.pos, ptr, static_cast<std::size_t>(count));
  f.pos += count;
  return count;
}

sf_count_t vio_tell(void* user) { return file_of(user).pos; }

SF_VIRTUAL_IO memory_io() { return {vio_length, vio_seek, vio_read, vio_write, vio_tell}; }

// A regular file too large to be read whole, read where libsndfile seeks.
struct OpenFile {
  int fd = -1;
  sf_count_t size = 0;
  sf_count_t pos = 0;
};

OpenFile& open_file_of(void* user) { return *static_cast<OpenFile*>(user); }

sf_count_t fd_length(void* user) { return open_file_of(user).size; }

sf_count_t fd_seek(sf_count_t offset, int whence, void* user) {
  OpenFile& f = open_file_of(user);
  return seek_from(f.pos, f.size, offset, whence);
}

sf_count_t fd_read(void* ptr, sf_count_t count, void* user) {
  OpenFile& f = open_file_of(user);
  sf_count_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(f.fd, static_cast<char*>(ptr) + done, static_cast<std::size_t>(count - done),
                              static_cast<off_t>(f.pos));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
    f.pos += n;
  }
  return done;
}

sf_count_t fd_write(const void*, sf_count_t, void*) { return 0; }

sf_count_t fd_tell(void* user) { return open_file_of(user).pos; }

SF_VIRTUAL_IO file_io() { return {fd_length, fd_seek, fd_read, fd_write, fd_tell}; }

// The layout fault of the open file, read where the chunk walk reads.
std::optional<std::string> open_file_layout_fault(OpenFile& file) {
  const ReadAt read = [&file](std::uint64_t offset, char* out, std::size_t count) {
    file.pos = static_cast<sf_count_t>(offset);
    return static_cast<std::size_t>(fd_read(out, static_cast<sf_count_t>(count), &file));
  };
  auto fault = riff_layout_fault(read, static_cast<std::uint64_t>(file.size));
  file.pos = 0;
  return fault;
}

struct SndfileCloser {
  const zrt770_sndfile_module* sf;
  void operator()(SNDFILE* f) const { sf->close(f); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

std::string libsndfile_reason(const zrt770_sndfile_module& sf) {
  std::string reason = sf.strerror(nullptr);
  return reason.empty() ? "libsndfile cannot read it" : reason;
}

void read_amplitude_comment(const zrt770_sndfile_module& sf, SNDFILE* file, ImportedValues& wave) {
  const char* comment = sf.get_string(file, SF_STR_COMMENT);
  if (!comment) return;
  const std::string_view text(comment);
  const std::size_t at = text.find(kAmplitudeComment);
  if (at == std::string_view::npos) return;
  std::string_view value = text.substr(at + kAmplitudeComment.size());
  value = value.substr(0, value.find_first_of(" \t\r\n"));
  if (const auto v = parse_number_field(value)) wave.amplitude_range = *v;
}

// Reads channel `channel` of the file that `io` serves.
DecodedFile decode_wav(SF_VIRTUAL_IO& io, void* user, int channel) {
  std::string error;
  const zrt770_sndfile_module* sf = sndfile_module(error);
  if (sf == nullptr) return refuse(error);
  SF_INFO info{};
  SndfileHandle file(sf->open_virtual(&io, SFM_READ, &info, user), SndfileCloser{sf});
  if (!file) return refuse(libsndfile_reason(*sf));
  if (channel < 1 || channel > info.channels) {
    return refuse("a WAV file of " + std::to_string(info.channels) + " channel(s) has no channel " +
                  std::to_string(channel));
  }
  ImportedValues wave;
  wave.fractions = true;
  wave.sampling_frequency = info.samplerate;
  read_amplitude_comment(*sf, file.get(), wave);

  // Read frame blocks, keeping one channel, to the end, so that a longer
  // file is known to drop samples even when its frame count is unknown.
  const auto channels = static_cast<std::size_t>(info.channels);
  constexpr sf_count_t kBlock = 4096;
  std::vector<double> block(static_cast<std::size_t>(kBlock) * channels);
  std::vector<double>& values = wave.values;
  values.reserve(static_cast<std::size_t>(std::clamp<sf_count_t>(info.frames, 0, kBufferSize)));
  const auto offset = static_cast<std::size_t>(channel - 1);
  std::size_t total = 0;
  while (true) {
    const sf_count_t got = sf->readf_double(file.get(), block.data(), kBlock);
    if (got <= 0) break;
    const std::size_t room = kBufferSize - values.size();
    const std::size_t keep = std::min(room, static_cast<std::size_t>(got));
    for (std::size_t i = 0; i < keep; ++i) {
      const double v = block[i * channels + offset];
      if (std::isnan(v)) return refuse("value " + std::to_string(values.size() + 1) + " is not a number");
      values.push_back(v);
    }
    total += static_cast<std::size_t>(got);
  }
  if (values.empty()) return refuse("no numbers");
  wave.dropped = total - values.size();
  DecodedFile decoded = accept(std::move(wave));
  decoded.holds_more = channels > 1;
  return decoded;
}

// Keeps the bytes of a file that fits in memory (or the first
// kWholeReadSize bytes of a stream); a larger regular file is read by
// libsndfile where it seeks.
class WavReader final : public ValueReader {
 public:
  explicit WavReader(int channel) : channel_(channel) {}
  void feed(std::string_view chunk) override {
    kept_.append(chunk.substr(0, std::min(chunk.size(), kWholeReadSize - kept_.size())));
  }
  bool holds_all_it_keeps() const override { return kept_.size() >= kWholeReadSize; }
  bool read_file(int fd, std::uint64_t size) override {
    OpenFile open{fd, static_cast<sf_count_t>(size), 0};
    if (auto fault = open_file_layout_fault(open)) {
      from_file_ = refuse(std::move(*fault));
      return true;
    }
    SF_VIRTUAL_IO io = file_io();
    from_file_ = decode_wav(io, &open, channel_);
    return true;
  }
  DecodedFile finish(bool cut_short) override {
    if (from_file_) return std::move(*from_file_);
    if (kept_.empty()) return refuse("an empty file");
    if (auto fault = riff_layout_fault(kept_)) return refuse(std::move(*fault));
    MemoryFile memory{kept_, {}, 0, false};
    SF_VIRTUAL_IO io = memory_io();
    DecodedFile decoded = decode_wav(io, &memory, channel_);
    if (cut_short && decoded.wave) {
      decoded.wave->more_follow = true;
      decoded.wave->dropped = 0;
    }
    return decoded;
  }

 private:
  int channel_;
  std::string kept_;
  std::optional<DecodedFile> from_file_;
};

}  // namespace

std::unique_ptr<ValueReader> make_wav_reader(int channel) { return std::make_unique<WavReader>(channel); }

DecodedFile parse_wav_file(std::string_view bytes, int channel) {
  if (bytes.empty()) return refuse("an empty file");
  if (auto fault = riff_layout_fault(bytes)) return refuse(std::move(*fault));
  MemoryFile memory{bytes, {}, 0, false};
  SF_VIRTUAL_IO io = memory_io();
  return decode_wav(io, &memory, channel);
}

std::optional<std::string> wav_file_bytes(const Document& doc, std::string* error) {
  auto fail = [error](std::string reason) -> std::optional<std::string> {
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  if (doc.sampling_frequency < 1) {
    return fail("a WAV file cannot have a sampling frequency of " + std::to_string(doc.sampling_frequency) + " Hz");
  }
  std::string reason;
  const zrt770_sndfile_module* sf = sndfile_module(reason);
  if (sf == nullptr) return fail(reason);
  MemoryFile memory{{}, {}, 0, true};
  SF_VIRTUAL_IO io = memory_io();
  SF_INFO info{};
  info.samplerate = doc.sampling_frequency;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SndfileHandle file(sf->open_virtual(&io, SFM_WRITE, &info, &memory), SndfileCloser{sf});
  if (!file) return fail(libsndfile_reason(*sf));
  std::string comment(kAmplitudeComment);
  append_shortest(comment, doc.amplitude_range);
  if (sf->set_string(file.get(), SF_STR_COMMENT, comment.c_str()) != 0) return fail(sf->strerror(file.get()));
  const int count = std::clamp(doc.last_index + 1, 0, kBufferSize);
  std::vector<short> frames(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < frames.size(); ++i) {
    frames[i] = static_cast<short>(clamp_code(doc.samples[i]) * 16);
  }
  if (sf->writef_short(file.get(), frames.data(), count) != count) return fail(sf->strerror(file.get()));
  file.reset();  // closing writes the final header sizes
  return std::move(memory.written);
}

}  // namespace zrt
