#pragma once
// Sample codes and the conversions that every subsystem shares.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>

namespace zrt {

using SampleCode = std::int16_t;

/// Slots in every sample buffer (indices 0 ... 131071).
inline constexpr int kBufferSize = 131072;
inline constexpr int kMaxIndex = kBufferSize - 1;
inline constexpr int kMaxCode = 2047;
inline constexpr int kMinCode = -2047;

/// Markers that only ever appear in slot 0 of the undo buffer.
inline constexpr SampleCode kUndoEmptyMarker = 32767;
inline constexpr SampleCode kUndoEmptyWaveMarker = 2048;

using SampleBuffer = std::array<SampleCode, kBufferSize>;
using SampleSpan = std::span<const SampleCode, kBufferSize>;

/// A sample buffer that reads as all zeros from the start but is zeroed by
/// the system page by page as it is first written (calloc), so buffers that
/// wait for their first use (undo, clipboard, standard waveform) cost no
/// page faults at start-up. Copies are deep.
class SpareBuffer {
 public:
  SpareBuffer() : codes_(allocate()) {}
  SpareBuffer(const SpareBuffer& other) : codes_(allocate()) { std::copy_n(other.data(), kBufferSize, data()); }
  SpareBuffer& operator=(const SpareBuffer& other) {
    if (this != &other) std::copy_n(other.data(), kBufferSize, data());
    return *this;
  }
  ~SpareBuffer() = default;

  SampleCode& operator[](std::size_t i) { return codes_.get()[i]; }
  SampleCode operator[](std::size_t i) const { return codes_.get()[i]; }
  SampleCode* data() { return codes_.get(); }
  const SampleCode* data() const { return codes_.get(); }
  SampleCode* begin() { return data(); }
  SampleCode* end() { return data() + kBufferSize; }
  const SampleCode* begin() const { return data(); }
  const SampleCode* end() const { return data() + kBufferSize; }
  static constexpr std::size_t size() { return kBufferSize; }
  void fill(SampleCode code) { std::fill_n(data(), kBufferSize, code); }
  operator SampleSpan() const { return SampleSpan(data(), kBufferSize); }
  friend bool operator==(const SpareBuffer& a, const SpareBuffer& b) {
    return std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  struct Free {
    void operator()(SampleCode* p) const { std::free(p); }
  };
  static SampleCode* allocate() {
    auto* p = static_cast<SampleCode*>(std::calloc(kBufferSize, sizeof(SampleCode)));
    if (p == nullptr) throw std::bad_alloc();
    return p;
  }
  std::unique_ptr<SampleCode, Free> codes_;
};

/// Saturates a whole integer into -2047 ... +2047 (no 16-bit wrap first).
constexpr SampleCode clamp_code(long long value) {
  if (value > kMaxCode) return kMaxCode;
  if (value < kMinCode) return kMinCode;
  return static_cast<SampleCode>(value);
}

/// volts = code x range / 2047, in single precision.
inline float code_to_volts(int code, float amplitude_range) {
  return static_cast<float>(code) * amplitude_range / 2047.0f;
}

/// Percent of full scale: code x 100 / 2047.
inline float code_to_percent(int code) { return static_cast<float>(code) * 100.0f / 2047.0f; }

/// code = volts / range x 2047, truncated toward zero, then clamped.
/// A zero range gives code 0 instead of a division by zero.
SampleCode volts_to_code(double volts, double amplitude_range);

/// The nearest code of a value already in code units, halves away from
/// zero; `clamped` says whether it lay beyond +/-2047 (infinities and NaN
/// included, which never reach an integer conversion).
SampleCode nearest_code(double scaled, bool& clamped);

/// seconds = index / sampling frequency (0 for a frequency of 0).
double index_to_time(int index, int sampling_frequency);

}  // namespace zrt
