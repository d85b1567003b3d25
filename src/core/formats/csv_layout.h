#pragma once
// The layout of a delimited text file, found from its first lines: the
// delimiter and decimal mark, the block of columns that holds numbers on
// every data row, the time, index and value columns, their units, and a
// time step the header gives.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrt {

/// How the value column and the time grid are chosen.
struct CsvOptions {
  int column = 0;           // the file's own column, from 1; 0: by the layout
  std::string column_name;  // a header name, any case (instead of `column`)
  int resample = 0;         // Hz: interpolate the time column onto this grid; 0: no resampling
};

constexpr char kBlanks = ' ';  // delimiter word for runs of blanks and tabs

struct Dialect {
  char delimiter = ',';
  char decimal_mark = '.';
};

/// One line of the file's head, as read (without its line end).
struct HeadLine {
  std::size_t number = 0;  // from 1
  std::string text;
  bool comment = false;  // begins with '#'
};

/// A column of numbers that could be read as the values.
struct CsvColumn {
  int number = 0;    // the file's own column, from 1
  std::string name;  // its header name, else "column N"
};

struct CsvLayout {
  Dialect dialect;
  std::size_t first_data = 0;              // index into the head lines of the first data row
  std::size_t block_begin = 0;             // file columns (from 0) numeric on every data row
  std::size_t block_end = 0;               // one past the block
  std::optional<std::size_t> time_column;  // file column of the time
  std::size_t value_column = 0;            // file column of the values
  bool single_row = false;                 // the one data row is the waveform
  double time_scale = 1;                   // seconds per unit of the time column
  double value_scale = 1;                  // volts per unit of the value column
  std::optional<double> time_step;         // s, from the header (used without a time column)
  bool holds_more = false;                 // metadata, units or columns a CSV write drops
  std::vector<std::string> warnings;       // the guesses made
  std::vector<CsvColumn> value_columns;    // the columns one could read as values
};

struct LayoutFinding {
  std::optional<CsvLayout> layout;
  std::string error;  // why none was found (empty: not enough lines yet)
};

/// The layout of `head` (comments included); `at_end`: the head is the whole file.
LayoutFinding find_csv_layout(const std::vector<HeadLine>& head, const CsvOptions& options, bool at_end);

/// The fields of `line` under `dialect` (runs of blanks and tabs for kBlanks).
void split_fields(std::string_view line, Dialect dialect, std::vector<std::string_view>& fields);

bool is_blank_line(std::string_view line);
bool is_comment_line(std::string_view line);

}  // namespace zrt
