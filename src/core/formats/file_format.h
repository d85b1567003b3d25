#pragma once
// The seven waveform file formats and how a file's name chooses one.
#include <optional>
#include <string_view>

namespace zrt {

enum class FileFormat { Native, Text, Csv, Wav, Npy, Mat, Npz };

/// True when `path` ends with `ending` (given in lower case), the path's
/// letters compared in any case.
bool ends_with_in_any_case(std::string_view path, std::string_view ending);

/// The format a path names by its ending, in any mix of case: ".txt" text,
/// ".csv" and ".tsv" CSV, ".wav" WAV, ".npy" NumPy, ".mat" MATLAB/Octave,
/// ".npz" a NumPy archive, everything else native.
FileFormat format_from_name(std::string_view path);

/// The format of a word as the tool writes it ("native", "text", "csv",
/// "wav", "npy", "mat", "npz"); nullopt for any other word.
std::optional<FileFormat> format_from_word(std::string_view word);

/// "native", "text", "csv", "wav", "npy", "mat" or "npz".
std::string_view format_word(FileFormat format);

/// True for the formats that carry no amplitude range of their own and are
/// read as values (CSV, WAV, NumPy, MATLAB, NumPy archives), false for
/// native and text.
constexpr bool is_value_format(FileFormat format) { return format != FileFormat::Native && format != FileFormat::Text; }

}  // namespace zrt
