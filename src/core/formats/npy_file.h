#pragma once
// NumPy array files (.npy) of one waveform in volts.
#include <memory>
#include <string>
#include <string_view>

#include "document/app_state.h"
#include "formats/imported_values.h"

namespace zrt {

/// The longest header dictionary the NumPy reader takes (numpy writes a
/// few dozen bytes, padded to 64; its own loader refuses more than 10000).
inline constexpr std::size_t kNpyHeaderLimit = std::size_t{1} << 16;

/// Reads a NumPy array file of format version 1.0, 2.0 or 3.0: a 1-D array,
/// or a 2-D array of one row or one column, in C or Fortran order, of
/// float16/32/64 or signed/unsigned integers of 1, 2, 4 or 8 bytes in
/// either byte order. The values are volts. A header over kNpyHeaderLimit
/// is refused as such.
DecodedFile parse_npy_file(std::string_view bytes);

/// The reader of parse_npy_file as the bytes arrive (see value_reader.h):
/// keeps the header and the first 131072 values, and counts the rest from
/// the number of bytes. A file of another element type or shape than this
/// program writes holds more than a write back would keep.
std::unique_ptr<ValueReader> make_npy_reader();

/// A version 1.0 file of one float64 (little endian) array of the volts.
std::string npy_file_bytes(const Document& doc);

}  // namespace zrt
