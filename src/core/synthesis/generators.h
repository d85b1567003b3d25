#pragma once
// The nine standard waveform generators and the noise sequence.
#include <cstdint>
#include <span>
#include <string_view>

#include "document/sample_code.h"

namespace zrt {

inline constexpr int kShapeCount = 9;
enum Shape : int { Sine = 0, Square, Triangle, Ramp, SinX, ExpRise, ExpFall, Noise, Dc };

/// Display names of exactly nine characters, in list order.
std::string_view shape_display_name(int shape);

/// The application's one pseudo-random sequence: state = state*214013+2531011,
/// yields (state >> 16) & 0x7FFF.
int next_noise(std::uint32_t& state);

struct GeneratorArgs {
  double full_scale = 2047.0;  // S
  double offset = 0;           // o, half-scale units
  double cycles = 1;           // c
  double phase = 0;            // degrees
  double amplitude = 2;        // a, half-scale units
  double duty = 0.5;           // square, triangle
  int zero_crossings = 10;     // sin x/x
  double damping = -5;         // exponentials
};

/// Writes dest.size() codes of `shape`. An index outside 0 ... 8 writes
/// nothing. Noise draws from `noise_state`.
void generate_shape(int shape, std::span<SampleCode> dest, const GeneratorArgs& args, std::uint32_t& noise_state);

}  // namespace zrt
