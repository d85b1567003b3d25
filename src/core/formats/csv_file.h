#pragma once
// CSV and TSV files: one column of volts, or a time column (seconds) and
// one or more value columns.
#include <string>
#include <string_view>

#include "document/app_state.h"
#include "formats/imported_values.h"

namespace zrt {

/// Reads CSV text. The delimiter (tab, semicolon, comma or blanks) and the
/// decimal mark (a comma only with tab or semicolon delimiters) are taken
/// from the first row of numbers; lines before it that are no numbers
/// (headers, metadata), blank lines and '#' comments are skipped. `column`
/// counts from 1 with the time column as 1; 0 takes column 2 of a file with
/// a time column, else column 1. The time column gives the sampling
/// frequency (1 / median step, whole hertz) and is refused when a step
/// differs from the median by more than 1 %. The comment line this program
/// writes gives the sampling frequency and the amplitude range.
DecodedFile parse_csv_file(std::string_view bytes, int column = 0);

/// The comment line "# zrt770 sampling=HZ amplitude=V", the header line
/// "time (s),voltage (V)", then one row per sample: time (index / sampling
/// frequency) and volts, each in the shortest text that reads back the same.
/// Without a positive sampling frequency the time column is left out.
std::string csv_file_bytes(const Document& doc);

}  // namespace zrt
