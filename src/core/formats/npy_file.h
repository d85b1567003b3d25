#pragma once
// NumPy array files (.npy) of one waveform in volts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

/// The reader of parse_npy_file as the bytes arrive (see ValueReader):
/// keeps the header and the first 131072 values, and counts the rest from
/// the number of bytes. A file of another element type or shape than this
/// program writes holds more than a write back would keep.
std::unique_ptr<ValueReader> make_npy_reader();

/// The header of a NumPy array file and where its elements lie in `bytes`
/// (which must outlive it): the checks every reader of the format shares.
struct NpyArray {
  std::string error;                 // why the bytes are no NumPy array of numbers; empty otherwise
  std::vector<std::uint64_t> shape;  // as the header gives it; empty for a 0-d array (a scalar)
  std::uint64_t count = 0;           // the number of elements
  bool vector = false;               // 1-D, or 2-D of one row or one column
  const unsigned char* data = nullptr;
  std::size_t element_size = 0;
  int kind = 0;  // float, signed or unsigned integer (npy_file.cpp's order)
  bool big_endian = false;
};
/// `total_size`: the size of the whole file when `bytes` holds only its
/// start (the data past it is then counted, not read).
NpyArray read_npy_array(std::string_view bytes, std::uint64_t total_size);
inline NpyArray read_npy_array(std::string_view bytes) { return read_npy_array(bytes, bytes.size()); }

/// Element `i` (< count) of an array read without error, as a double.
double npy_element(const NpyArray& array, std::size_t i);

/// The shape as messages give it: "(3 x 4)", "()" for a scalar.
std::string npy_shape_text(const NpyArray& array);

/// A version 1.0 file of one float64 (little endian) array: 1-D, or of
/// shape () for a `scalar` (values then holds one value).
std::string npy_float64_bytes(const std::vector<double>& values, bool scalar);

/// A version 1.0 file of one float64 (little endian) array of the volts.
std::string npy_file_bytes(const Document& doc);

}  // namespace zrt
