#pragma once
// The texts of the axis labels around the canvas.
#include <array>
#include <string>

#include "document/app_state.h"

namespace zrt {

/// Values of the six horizontal labels (index 0 left ... 5 right): sample
/// indices of the visible span in single precision. At P = 1000 the right
/// end is exactly 131071.
std::array<float, 6> horizontal_label_values(const ViewState& view);

/// Texts of the six horizontal labels. Length: the truncated index in a
/// 6-character right-aligned field. Time: seconds (4 digits), all six with the
/// prefix that the right-most (largest) label chose. A sampling frequency of
/// 0 or less shows every label as 0 s.
std::array<std::string, 6> horizontal_label_texts(const ViewState& view, int x_scale, int sampling_frequency);

/// Values of the eleven vertical labels (index 0 top ... 10 bottom): volts of
/// `range` (the amplitude range for Ampl, 100 for %) at the visible levels.
std::array<float, 11> vertical_label_values(const ViewState& view, float range);

/// Texts of the eleven vertical labels: volt style (Ampl, with the document's
/// amplitude range) or percent style (%), 4 digits.
std::array<std::string, 11> vertical_label_texts(const ViewState& view, int y_scale, float amplitude_range);

}  // namespace zrt
