#pragma once
// --sampling and --amplitude-range: texts read as the SELECT SCALE dialog
// reads its two fields, with a warning whenever a text was not read whole
// or its value was limited.
#include <optional>
#include <string>

#include "document/app_state.h"

namespace zrt::cli {

/// Warns about each given text that the dialog would not take as it is
/// written (read only in part, rejected, or limited), naming the value used.
/// `state` holds the values the dialog opens with.
void warn_about_scale_texts(const AppState& state, const std::optional<std::string>& sampling,
                            const std::optional<std::string>& amplitude_range);

/// The frequency of --resample TEXT, read and limited as --sampling is (with
/// the same warnings).
int read_resample_text(const AppState& state, const std::string& text);

}  // namespace zrt::cli
