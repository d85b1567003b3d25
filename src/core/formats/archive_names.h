#pragma once
// The names by which MATLAB files and NumPy archives carry the scale beside
// the waveform, shared by both readers (header only: the MATLAB module
// includes it without linking the core).
#include <string_view>

namespace zrt {

/// The waveform's own name in the files this program writes.
inline constexpr std::string_view kWaveVariable = "y";
inline constexpr std::string_view kSamplingVariable = "fs";
inline constexpr std::string_view kAmplitudeVariable = "amplitude";

/// "fs" in any case: the sampling frequency in hertz.
constexpr bool is_sampling_name(std::string_view name) {
  return name.size() == 2 && (name[0] == 'f' || name[0] == 'F') && (name[1] == 's' || name[1] == 'S');
}

/// "amplitude": the amplitude range in volts.
constexpr bool is_amplitude_name(std::string_view name) { return name == kAmplitudeVariable; }

}  // namespace zrt
