#pragma once
// The four-parameter least-squares sine fit of IEEE Std 1057.
#include <optional>
#include <span>

#include "document/sample_code.h"

namespace zrt {

/// Fits y[n] = A cos(w n) + B sin(w n) + C to `samples` by Gauss-Newton
/// iterations on (A, B, C, w), started at `cycles_guess` cycles over the
/// samples (w = 2 pi cycles / N). Returns the fitted number of cycles over
/// the samples, or nullopt when the iteration does not settle within
/// `max_shift` cycles of the guess (a signal that is no single dominant sine).
std::optional<double> fit_sine_cycles(std::span<const SampleCode> samples, double cycles_guess, double max_shift);

}  // namespace zrt
