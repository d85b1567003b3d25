#pragma once
// The spectrum's analysis windows: periodic cosine-sum windows over N samples.
#include <optional>
#include <string_view>
#include <vector>

namespace zrt {

enum class Window { Rect, Hann, BlackmanHarris, Flattop };

inline constexpr Window kDefaultWindow = Window::Hann;

/// The window of a name as the command line and the script write it
/// (`rect`, `hann`, `blackman-harris`, `flattop`); nullopt for any other.
std::optional<Window> window_from_name(std::string_view name);

/// The window's name (one of the four words above).
std::string_view window_name(Window window);

/// The four names, in the order of the enum.
inline constexpr std::string_view kWindowNames[] = {"rect", "hann", "blackman-harris", "flattop"};

/// Half the width of the window's main lobe in bins (its first null):
/// 1 rect, 2 hann, 4 blackman-harris, 5 flattop.
int main_lobe_half_width(Window window);

/// The periodic window of `n` samples: w[i] = sum_m (-1)^m a_m cos(2 pi m i / n).
std::vector<double> window_values(Window window, int n);

}  // namespace zrt
