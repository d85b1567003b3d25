#pragma once
// NumPy archives (.npz): a zip file of .npy arrays, as numpy.savez (stored)
// and numpy.savez_compressed (deflated) write them.
#include <optional>
#include <string>
#include <string_view>

#include "document/app_state.h"
#include "formats/imported_values.h"

namespace zrt {

/// Reads the array `variable` (empty: the first array of one row or column
/// of numbers) as volts, each member read as parse_npy_file reads a file.
/// One-element arrays named `fs` (any case) and `amplitude` give the
/// sampling frequency and the amplitude range. holds_more is set when the
/// archive holds members besides the array read and those two.
DecodedFile parse_npz_file(std::string_view bytes, const std::string& variable = {});

/// A stored (uncompressed) archive of the float64 arrays `y` (the volts),
/// `fs` and `amplitude` (scalars), as numpy.savez writes them; nullopt and
/// `error` when the zip library fails.
std::optional<std::string> npz_file_bytes(const Document& doc, std::string* error = nullptr);

}  // namespace zrt
