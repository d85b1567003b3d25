#pragma once
// NumPy array files (.npy) of one waveform in volts.
#include <string>
#include <string_view>

#include "document/app_state.h"
#include "formats/imported_values.h"

namespace zrt {

/// Reads a NumPy array file of format version 1.0, 2.0 or 3.0: a 1-D array,
/// or a 2-D array of one row or one column, in C or Fortran order, of
/// float16/32/64 or signed/unsigned integers of 1, 2, 4 or 8 bytes in
/// either byte order. The values are volts.
DecodedFile parse_npy_file(std::string_view bytes);

/// A version 1.0 file of one float64 (little endian) array of the volts.
std::string npy_file_bytes(const Document& doc);

}  // namespace zrt
