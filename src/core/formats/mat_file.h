#pragma once
// MATLAB and Octave files (.mat), read and written through libmatio in the
// module zrt770-mat.so, which is loaded the first time such a file is met
// (beside the program, or where the package installs it).
#include <optional>
#include <string>
#include <string_view>

#include "document/app_state.h"
#include "formats/imported_values.h"

namespace zrt {

/// Reads a MAT file of format 4, 5 or 7.3: the real numeric vector (double,
/// single or integer) `variable`, or with an empty name the first one, as
/// volts; scalars named `fs` (any case) and `amplitude` give the sampling
/// frequency and the amplitude range. holds_more is set when the file holds
/// other variables. Refused when the module cannot be loaded.
DecodedFile parse_mat_file(std::string_view bytes, const std::string& variable = {});

/// A format 5 file of the double variables `y` (the volts), `fs` and
/// `amplitude`; nullopt and `error` when the module cannot be loaded or
/// libmatio fails.
std::optional<std::string> mat_file_bytes(const Document& doc, std::string* error = nullptr);

}  // namespace zrt
